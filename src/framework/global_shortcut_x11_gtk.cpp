// The global shortcut as an X11 passive key grab on the root window, in every lock-key state, with the
// server's detectable auto-repeat so that a held key sends one press. Other displays (Wayland) have no global
// grabs.
#include "framework/global_shortcut.hpp"

#include <gdk/gdk.h>
#include <memory>
#include <string>
#include <vector>

#ifdef GDK_WINDOWING_X11
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
// Xlib's Status macro would hide vv::Status below.
#undef Status
#endif

namespace vv::fw {
namespace {

#ifdef GDK_WINDOWING_X11

std::string describe(const Shortcut& shortcut) {
    std::string text;
    if (shortcut.modifiers & kModControl) {
        text += "Ctrl+";
    }
    if (shortcut.modifiers & kModAlt) {
        text += "Alt+";
    }
    if (shortcut.modifiers & kModShift) {
        text += "Shift+";
    }
    return text + (shortcut.key == kKeySpace ? "Space" : "key " + std::to_string(shortcut.key));
}

// One grabbed combination: what the event filter compares.
struct Grab {
    KeyCode keycode = 0;
    unsigned modifiers = 0;
    ::Window root = 0;
    std::function<void(bool press)> on_event;
};

// The modifiers that decide a combination; lock keys and the mouse buttons do not.
constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

GdkFilterReturn filter_keys(GdkXEvent* native, GdkEvent*, gpointer data) {
    auto* grab = static_cast<Grab*>(data);
    const auto* event = static_cast<XEvent*>(native);
    if ((event->type != KeyPress && event->type != KeyRelease) || event->xkey.keycode != grab->keycode ||
        event->xkey.window != grab->root) {
        return GDK_FILTER_CONTINUE;
    }
    // A release may come after a modifier was let go first; the press decided already.
    if (event->type == KeyPress && (event->xkey.state & kRelevantModifiers) != grab->modifiers) {
        return GDK_FILTER_CONTINUE;
    }
    grab->on_event(event->type == KeyPress);
    return GDK_FILTER_REMOVE;
}

class X11Grabber final : public ShortcutGrabber {
public:
    Status grab(const Shortcut& shortcut, std::function<void(bool press)> on_event) override {
        GdkDisplay* display = gdk_display_get_default();
        if (!display || !GDK_IS_X11_DISPLAY(display)) {
            return error("global shortcuts need an X11 display, and this session has none (Wayland?)");
        }
        unsigned modifiers = 0;
        if (shortcut.modifiers & ~(kModControl | kModShift | kModAlt)) {
            return error("the shortcut " + describe(shortcut) + " uses an unsupported modifier");
        }
        modifiers |= (shortcut.modifiers & kModControl) ? ControlMask : 0;
        modifiers |= (shortcut.modifiers & kModShift) ? ShiftMask : 0;
        modifiers |= (shortcut.modifiers & kModAlt) ? Mod1Mask : 0;
        if (shortcut.key != kKeySpace) {
            return error("the shortcut " + describe(shortcut) + " uses an unsupported key");
        }
        Display* x = GDK_DISPLAY_XDISPLAY(display);
        const KeyCode keycode = XKeysymToKeycode(x, XK_space);
        if (keycode == 0) {
            return error("the keyboard has no Space key");
        }
        auto grab = std::make_unique<Grab>();
        grab->keycode = keycode;
        grab->modifiers = modifiers;
        grab->root = gdk_x11_window_get_xid(gdk_get_default_root_window());
        grab->on_event = std::move(on_event);

        const auto variants = lock_mask_variants(LockMask, XkbKeysymToModifiers(x, XK_Num_Lock),
                                                 XkbKeysymToModifiers(x, XK_Scroll_Lock));
        // Another client's grab of the same keys is a BadAccess error, reported asynchronously: trap it.
        gdk_x11_display_error_trap_push(display);
        for (const unsigned locks : variants) {
            XGrabKey(x, keycode, modifiers | locks, grab->root, False, GrabModeAsync, GrabModeAsync);
        }
        XSync(x, False);
        const int failure = gdk_x11_display_error_trap_pop(display);
        if (failure != 0) {
            gdk_x11_display_error_trap_push(display);
            for (const unsigned locks : variants) {
                XUngrabKey(x, keycode, modifiers | locks, grab->root);
            }
            gdk_x11_display_error_trap_pop_ignored(display);
            if (failure == BadAccess) {
                return error("another client already holds " + describe(shortcut) + " (BadAccess)");
            }
            return error("the X server refused to grab " + describe(shortcut) + " (X error " +
                         std::to_string(failure) + ")");
        }
        // A held key then repeats as presses only, which the service's filter folds into one.
        Bool supported = False;
        XkbSetDetectableAutoRepeat(x, True, &supported);
        // Lifetime: the grab lasts as long as the process.
        gdk_window_add_filter(nullptr, filter_keys, grab.release());
        return ok();
    }
};

#endif

// Where there is no X11 at all.
class NoGrabber final : public ShortcutGrabber {
public:
    Status grab(const Shortcut&, std::function<void(bool)>) override {
        return error("global shortcuts need an X11 display, and this build has no X11 support");
    }
};

} // namespace

std::shared_ptr<ShortcutGrabber> x11_shortcut_grabber() {
#ifdef GDK_WINDOWING_X11
    return std::make_shared<X11Grabber>();
#else
    return std::make_shared<NoGrabber>();
#endif
}

} // namespace vv::fw
