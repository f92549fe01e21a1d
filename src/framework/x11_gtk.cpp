// One of the two places that include X11 headers, with global_shortcut_x11_gtk.cpp (Xlib's Status macro would
// clash with vv::Status elsewhere).
#include "framework/host_gtk.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace vv::fw {

guint32 user_time_now(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk_window && GDK_IS_X11_WINDOW(gdk_window)) {
        return gdk_x11_get_server_time(gdk_window);
    }
#else
    (void)window;
#endif
    return GDK_CURRENT_TIME;
}

} // namespace vv::fw
