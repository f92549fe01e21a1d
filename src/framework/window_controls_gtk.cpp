// The page's window commands on GTK windows: minimise, toggle maximise, the move drag and the queries.
#include "framework/host_gtk.hpp"
#include "framework/window_service.hpp"

namespace vv::fw {
namespace {

// Callers must scale the coordinates first; the numbers go into the JSON as given.
json point(int x, int y) {
    return {{"x", x}, {"y", y}};
}

json extent(int width, int height) {
    return {{"width", width}, {"height", height}};
}

// A null monitor becomes JSON null, which is how the callers pass on that there is none. GDK gives
// the rectangles in logical units, so position, size and work area are multiplied by this
// monitor's own integer scale: an area of 1920 by 1080 at scale 2 is reported as 3840 by 2160.
json monitor_json(GdkMonitor* monitor) {
    if (!monitor) {
        return nullptr;
    }
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{}, work{};
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    // GDK may know no model. The key then stays in the object with a null value, since a string
    // cannot be built from a null pointer.
    const char* model = gdk_monitor_get_model(monitor);
    return {{"name", model ? json(model) : json(nullptr)},
            {"size", extent(area.width * scale, area.height * scale)},
            {"position", point(area.x * scale, area.y * scale)},
            {"scaleFactor", scale},
            {"workArea",
             {{"position", point(work.x * scale, work.y * scale)},
              {"size", extent(work.width * scale, work.height * scale)}}}};
}

// Null when the display has no default seat or the seat has no pointer, so callers test the result
// before asking for a position.
GdkDevice* pointer_device(GdkDisplay* display) {
    GdkSeat* seat = gdk_display_get_default_seat(display);
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// Looks the window up by label on each call and keeps no window pointer, so a label the host does
// not find gives an error. Most answers are read live from GTK and GDK; a few flags come from the
// configuration through config_flag.
class GtkWindowControls final : public WindowControls {
public:
    GtkWindowControls(std::shared_ptr<GtkHost> host, std::shared_ptr<const AppContext> context)
        : m_host(std::move(host)), m_context(std::move(context)) {}

    // An unknown label or a missing pointer is an error, while a maximise toggle that the window
    // does not allow is ignored and still returns ok.
    Status act(const std::string& label, WindowAction action) override {
        NativeWindow* w = m_host->find(label);
        if (!w) {
            return error("window not found: " + label);
        }
        switch (action) {
        case WindowAction::minimize:
            gtk_window_iconify(w->window);
            break;
        case WindowAction::toggle_maximize:
            // Both conditions must hold before the state changes. A label without a configuration
            // entry counts as maximizable, so there the GTK resizable flag alone decides.
            if (!gtk_window_get_resizable(w->window) ||
                !config_flag(label, &WindowConfig::maximizable, true)) {
                break;
            }
            gtk_window_is_maximized(w->window) ? gtk_window_unmaximize(w->window)
                                               : gtk_window_maximize(w->window);
            break;
        case WindowAction::start_dragging: {
            GdkDevice* pointer = pointer_device(gtk_widget_get_display(GTK_WIDGET(w->window)));
            if (!pointer) {
                return error("no pointer to drag the window with");
            }
            // The command comes from the page and brings no GDK button event, so the drag starts
            // from the pointer's present position in root coordinates, the ones
            // gtk_window_begin_move_drag expects.
            int x = 0, y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            gtk_window_begin_move_drag(w->window, GDK_BUTTON_PRIMARY, x, y, user_time_now(w->window));
            break;
        }
        }
        return ok();
    }

    // Compares the name with one known query after another; a name that matches none reaches the
    // error at the end. GTK's logical sizes and positions are multiplied by the window's scale
    // factor, so the page receives physical pixels.
    Result<json> query(const std::string& label, std::string_view name, const json& args) override {
        NativeWindow* w = m_host->find(label);
        if (!w) {
            return error("window not found: " + label);
        }
        GtkWindow* window = w->window;
        GtkWidget* widget = GTK_WIDGET(window);
        // Null until the widget is realized. The queries below allow for that: state flags read as
        // unset, frame and origin as zero, and the current monitor as null.
        GdkWindow* gdk_window = gtk_widget_get_window(widget);
        GdkDisplay* display = gtk_widget_get_display(widget);
        const int scale = gtk_widget_get_scale_factor(widget);
        const GdkWindowState state = gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState(0);

        if (name == "is_fullscreen") {
            return json((state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
        }
        if (name == "is_maximized") {
            return json(gtk_window_is_maximized(window) != FALSE);
        }
        if (name == "is_minimized") {
            return json((state & GDK_WINDOW_STATE_ICONIFIED) != 0);
        }
        if (name == "is_visible") {
            return json(gtk_widget_get_visible(widget) != FALSE);
        }
        if (name == "is_focused") {
            return json(gtk_window_is_active(window) != FALSE);
        }
        if (name == "is_enabled") {
            return json(gtk_widget_is_sensitive(widget) != FALSE);
        }
        if (name == "is_resizable") {
            return json(gtk_window_get_resizable(window) != FALSE);
        }
        if (name == "is_decorated") {
            // This answer and the next four come from the configuration, not from the live window.
            // A label without an entry gets the fallback, which is true except for always_on_top.
            return json(config_flag(label, &WindowConfig::decorations, true));
        }
        if (name == "is_maximizable") {
            return json(config_flag(label, &WindowConfig::maximizable, true));
        }
        if (name == "is_minimizable") {
            return json(config_flag(label, &WindowConfig::minimizable, true));
        }
        if (name == "is_closable") {
            return json(config_flag(label, &WindowConfig::closable, true));
        }
        if (name == "is_always_on_top") {
            return json(config_flag(label, &WindowConfig::always_on_top, false));
        }
        if (name == "inner_size") {
            int width = 0, height = 0;
            gtk_window_get_size(window, &width, &height);
            return extent(width * scale, height * scale);
        }
        if (name == "outer_size" || name == "outer_position") {
            // The frame includes the borders and title bar a window manager adds, so it can be
            // larger than inner_size. It stays zero for an unrealized window.
            GdkRectangle frame{};
            if (gdk_window) {
                gdk_window_get_frame_extents(gdk_window, &frame);
            }
            return name == "outer_size" ? extent(frame.width * scale, frame.height * scale)
                                        : point(frame.x * scale, frame.y * scale);
        }
        if (name == "inner_position") {
            int x = 0, y = 0;
            if (gdk_window) {
                gdk_window_get_origin(gdk_window, &x, &y);
            }
            return point(x * scale, y * scale);
        }
        if (name == "scale_factor") {
            return json(scale);
        }
        if (name == "title") {
            const char* title = gtk_window_get_title(window);
            return json(title ? title : "");
        }
        if (name == "theme") {
            gboolean dark = FALSE;
            // Only the application's dark preference is read; the name of the GTK theme plays no
            // part. The property is written through a pointer, so `dark` has to be a gboolean and
            // not a bool.
            g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
            return json(dark ? "dark" : "light");
        }
        if (name == "current_monitor") {
            return monitor_json(gdk_window ? gdk_display_get_monitor_at_window(display, gdk_window)
                                           : nullptr);
        }
        if (name == "primary_monitor") {
            GdkMonitor* primary = gdk_display_get_primary_monitor(display);
            // GDK may name no primary monitor, in which case the first one is used. With no
            // monitor at all the answer is null.
            return monitor_json(primary ? primary : gdk_display_get_monitor(display, 0));
        }
        if (name == "available_monitors") {
            json monitors = json::array();
            for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
                monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
            }
            return monitors;
        }
        if (name == "monitor_from_point") {
            const auto x = args.find("x"), y = args.find("y");
            // Both coordinates are checked before they are read, because converting a value of
            // another type to double would throw.
            if (x == args.end() || y == args.end() || !x->is_number() || !y->is_number()) {
                return error("invalid args `x` for command `monitor_from_point`: expected a point");
            }
            // The page's physical pixels go back to GDK's logical ones: x 3001 at scale 2 becomes
            // 1500.5 and is cut to 1500.
            return monitor_json(gdk_display_get_monitor_at_point(display, int(x->get<double>() / scale),
                                                                 int(y->get<double>() / scale)));
        }
        if (name == "cursor_position") {
            GdkDevice* pointer = pointer_device(display);
            // Without a pointer the answer is the 0, 0 set here, not an error as in
            // start_dragging.
            int x = 0, y = 0;
            if (pointer) {
                gdk_device_get_position(pointer, nullptr, &x, &y);
            }
            return point(x * scale, y * scale);
        }
        // Activities and scenes belong to mobile systems.
        if (name == "activity_name" || name == "scene_identifier") {
            return json(nullptr);
        }
        return error("unknown window query: " + std::string(name));
    }

private:
    // The member pointer lets one search serve several settings. The first window with the label
    // decides, and `fallback` answers when none has it.
    bool config_flag(const std::string& label, bool WindowConfig::*flag, bool fallback) const {
        for (const auto& window : m_context->windows) {
            if (window.label == label) {
                return window.*flag;
            }
        }
        return fallback;
    }

    // Shared ownership keeps the host and the configuration alive as long as these controls exist.
    std::shared_ptr<GtkHost> m_host;
    std::shared_ptr<const AppContext> m_context;
};

} // namespace

// Returns null when the app's host is not a GtkHost, so the result needs a check before it is
// used.
std::shared_ptr<WindowControls> gtk_window_controls(const AppHandle& app) {
    auto host = std::dynamic_pointer_cast<GtkHost>(app.core().host);
    if (!host) {
        return nullptr;
    }
    return std::make_shared<GtkWindowControls>(std::move(host), app.core().context);
}

} // namespace vv::fw
