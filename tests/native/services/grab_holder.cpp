// Another X client that holds Ctrl+Shift+Space, as a program that took the combination first would. Prints
// "HELD ctrl+shift+space" once the grab is in place and keeps it until it is ended.

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdio>
#include <unistd.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XGrabKey(display, XKeysymToKeycode(display, XK_space), ControlMask | ShiftMask,
             DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    std::printf("HELD ctrl+shift+space\n");
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}
