// Windows and their web views: the configured app windows (frameless main window) and remote windows.
#include "framework/host_gtk.hpp"
#include "framework/render_policy.hpp"
#include "framework/uri.hpp"
#ifdef VADIVARI_TEST_BUILD
#include "framework/paint_probe_gtk.hpp"
#endif

#include <cstdlib>
#include <random>
#include <string_view>

namespace vv::fw {
namespace {

// Physical pixels of the window's inner area.
std::pair<int, int> inner_size(const NativeWindow& w) {
    int width = 0, height = 0;
    gtk_window_get_size(w.window, &width, &height);
    // GTK's size is logical: 800 by 600 at scale 2 becomes 1600 by 1200.
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    return {width * scale, height * scale};
}

// Asks the hooks first and destroys the window only if none of them cancelled. TRUE is returned in
// both cases to stop GTK's default handling, which would destroy the window even after a hook had
// called prevent_close.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    // Hooks can cancel through this const object because the flag is mutable. The flag has its
    // final value only once window_event has returned.
    const auto event = WindowEvent::close_requested();
    w->host->window_event(*w, event);
    if (!event.close_prevented()) {
        gtk_widget_destroy(GTK_WIDGET(w->window));
    }
    return TRUE;
}

void on_destroy(GtkWidget*, gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    // A record already marked destroyed is not reported to the host.
    if (!w->destroyed) {
        w->host->window_destroyed(*w);
    }
}

// GTK sends this event for moves as well as resizes, so the size is compared with the last one
// reported and only a change goes out, first to the native hooks and then to the page. The new
// size is stored before those calls, so a nested configure event with the same size reports
// nothing.
gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    const auto [width, height] = inner_size(*w);
    if (width != w->last_width || height != w->last_height) {
        w->last_width = width;
        w->last_height = height;
        w->host->window_event(*w, WindowEvent::resized(width, height));
        w->host->handle().emit_to(w->label, "window://resized", json{{"width", width}, {"height", height}});
    }
    // FALSE lets GTK's own configure handler run, which it needs to lay out the window at its new
    // size.
    return FALSE;
}

// The window title follows the page's document.title; an empty one leaves the configured title.
void on_title(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(w->window, title && *title ? title : w->default_title.c_str());
}

// The other load stages are ignored. At the commit the new document takes the place of the old
// one, so this is when the host learns that the page has changed.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        auto* w = static_cast<NativeWindow*>(data);
        w->host->page_committed(*w);
    }
}

// Makes 32 hex digits, which is 128 bits. Each digit takes the low four bits of a fresh value from
// random_device, so the 16 digits are equally likely and no seeded generator is involved.
std::string random_key() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 32; ++i) {
        key.push_back(kHex[device() & 0xF]);
    }
    return key;
}

// The app's window address for an application path such as "index.html".
std::string app_url(const std::string& origin, const std::string& path) {
    // Leading slashes go so that the join has exactly one: "index.html", "/index.html" and
    // "//index.html" give the same address. An empty path gives the origin followed by a slash.
    std::string clean = path;
    while (!clean.empty() && clean.front() == '/') {
        clean.erase(0, 1);
    }
    return origin + "/" + clean;
}

// Decided once: the answer holds for the life of the process.
bool paints_on_cpu() {
    static const bool cpu = [] {
#ifdef VADIVARI_TEST_BUILD
        // The benchmarks compare against WebKit's own choice.
        if (const char* choice = std::getenv("VADIVARI_TEST_HARDWARE_ACCELERATION"); choice && *choice) {
            // A non-empty value settles the matter here: "never" means CPU painting, and other
            // words leave the choice to WebKit. An unset or empty variable falls through to the
            // normal rule.
            return std::string_view(choice) == "never";
        }
#endif
        return paint_on_cpu("/dev/dri", std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    }();
    return cpu;
}

// Returns a new reference that the caller has to adopt. A configured devtools value wins in both
// kinds of build; without one the tools are on in test builds and off otherwise.
WebKitSettings* app_settings(const WindowConfig& config) {
#ifdef VADIVARI_TEST_BUILD
    constexpr bool kTestBuild = true;
#else
    constexpr bool kTestBuild = false;
#endif
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, config.devtools.value_or(kTestBuild));
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, kTestBuild);
    // Dictation needs the microphone; the permission policy still decides per request.
    webkit_settings_set_enable_media_stream(settings, TRUE);
    // A script cannot open a window by itself, without the user having done something.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // When this is false the policy is not touched, so WebKit's default stays in force.
    if (paints_on_cpu()) {
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    return settings;
}

// Needs both the window and the view to exist. The handlers keep the address of the record, which
// stays the same when its unique_ptr is later moved into the host.
void connect_window_signals(NativeWindow& w) {
    // Lifetime: the NativeWindow record outlives its GTK objects (it is freed after the destroy signal).
    g_signal_connect(w.window, "delete-event", G_CALLBACK(on_delete), &w);
    g_signal_connect(w.window, "destroy", G_CALLBACK(on_destroy), &w);
    g_signal_connect(w.window, "configure-event", G_CALLBACK(on_configure), &w);
    g_signal_connect(w.view, "notify::title", G_CALLBACK(on_title), &w);
    g_signal_connect(w.view, "load-changed", G_CALLBACK(on_load_changed), &w);
}

} // namespace

// Builds a window in a fixed order: the record, the GTK window and its hints, the web view, the
// bridge, policies and signals, then registration, loading and showing. A label already in use is
// refused before anything is created.
Status GtkHost::create_config_window(const WindowConfig& config) {
    if (find(config.label)) {
        return error("a window labelled " + config.label + " already exists");
    }
    auto w = std::make_unique<NativeWindow>();
    w->host = this;
    w->label = config.label;
    w->app_content = true;
    w->default_title = config.title;
    w->evaluations = GObjectPtr<GCancellable>::adopt(g_cancellable_new());

    w->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(w->window, config.title.c_str());
    gtk_window_set_default_size(w->window, config.width, config.height);
    GdkGeometry limits{};
    int hints = 0;
    // One hint bit covers both dimensions, so a limit on either sends both: a minimum width of 400
    // alone goes in as 400 by 0.
    if (config.min_width > 0 || config.min_height > 0) {
        limits.min_width = config.min_width;
        limits.min_height = config.min_height;
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (config.max_width || config.max_height) {
        // The maximum hint also covers both sides. A side without a limit gets G_MAXSHORT, 32767,
        // because the 0 from the initialiser would be taken as a limit.
        limits.max_width = config.max_width.value_or(G_MAXSHORT);
        limits.max_height = config.max_height.value_or(G_MAXSHORT);
        hints |= GDK_HINT_MAX_SIZE;
    }
    if (hints != 0) {
        gtk_window_set_geometry_hints(w->window, nullptr, &limits, static_cast<GdkWindowHints>(hints));
    }
    gtk_window_set_resizable(w->window, config.resizable);
    if (!config.decorations) {
        // No system frame: a client-side-decorated window whose title bar is never shown keeps GTK's resize
        // edges and, under a compositor, its shadow; the page draws its own title bar.
        GtkWidget* no_title_bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        // Keeps the gtk_widget_show_all call further down from making the empty bar visible.
        gtk_widget_set_no_show_all(no_title_bar, TRUE);
        gtk_window_set_titlebar(w->window, no_title_bar);
    }
    if (config.center) {
        gtk_window_set_position(w->window, GTK_WIN_POS_CENTER);
    }
    // Takes effect only with both coordinates; an x without a y is ignored.
    if (config.x && config.y) {
        gtk_window_move(w->window, *config.x, *config.y);
    }
    gtk_window_set_keep_above(w->window, config.always_on_top);
    gtk_window_set_keep_below(w->window, config.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(w->window, config.skip_taskbar);
    gtk_window_set_accept_focus(w->window, config.focusable);
    gtk_window_set_focus_on_map(w->window, config.focus);
    // GTK remembers maximise and fullscreen requests made before the window is shown and applies
    // them when it appears.
    if (config.maximized) {
        gtk_window_maximize(w->window);
    }
    if (config.fullscreen) {
        gtk_window_fullscreen(w->window);
    }

    // These two pointers give up their references when the function returns. The view holds its
    // own, so both objects live on with it.
    auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    auto settings = GObjectPtr<WebKitSettings>::adopt(app_settings(config));
    // The context, the content manager and the automation flag can be set only while the view is
    // being constructed, which is why g_object_new gets them here. Automation is limited to the
    // window labelled "main".
    w->view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexts().app(), "user-content-manager",
                     content.get(), "settings", settings.get(), "is-controlled-by-automation",
                     static_cast<gboolean>(m_automation && config.label == "main"), nullptr));
    gtk_widget_set_size_request(GTK_WIDGET(w->view), config.min_width, config.min_height);
    gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));

    // Task-browser windows never get the bridge, whatever they show.
    if (config.label.rfind("work-", 0) != 0) {
        // Testing at position 0 matches the start of the label only: "work-3" is left out,
        // "network-1" is not. The key is stored before install_bridge receives the record.
        w->bridge_key = random_key();
        install_bridge(*w, content.get());
    }
#ifdef VADIVARI_TEST_BUILD
    if (config.label == "main") {
        install_paint_probe(content.get());
    }
#endif
    // Policies and signal handlers are attached before the load and the show below, so the first
    // navigation and the first size change already meet them.
    apply_app_policies(*w);
    connect_window_signals(*w);

    // The move into add_window leaves `w` null, so the remaining steps go through this reference
    // to the same record.
    NativeWindow& made = *w;
    (void)add_window(std::move(w));
    webkit_web_view_load_uri(made.view, app_url(context().app_origin, config.url).c_str());
    if (config.visible) {
        gtk_widget_show_all(GTK_WIDGET(made.window));
        if (config.focus) {
            gtk_window_present(made.window);
        }
    } else {
        // The window itself stays hidden while its page loads. With the view already marked
        // visible, showing the window later is enough to show the page too.
        gtk_widget_show(GTK_WIDGET(made.view));
    }
    return ok();
}

// Follows the same order as create_config_window but uses the ephemeral remote context, WebKit's
// default settings and the remote policies, and sets no bridge key. The address is loaded as
// given, without passing through app_url, and the window is shown at once.
Status GtkHost::create_window(const RemoteWindowSpec& spec) {
    if (find(spec.label)) {
        return error("a window labelled " + spec.label + " already exists");
    }
    auto w = std::make_unique<NativeWindow>();
    w->host = this;
    w->label = spec.label;
    w->app_content = false;
    w->default_title = spec.title;
    w->evaluations = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    w->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(w->window, spec.title.c_str());
    gtk_window_set_default_size(w->window, spec.width, spec.height);

    // Its own content manager with no message handler and no script of ours.
    auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexts().remote(),
                                           "user-content-manager", content.get(), nullptr));
    gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
    // Has to come before the load, so that the first request to the remote address is already
    // subject to these policies.
    apply_remote_policies(*w);
    connect_window_signals(*w);

    NativeWindow& made = *w;
    (void)add_window(std::move(w));
    webkit_web_view_load_uri(made.view, spec.url.c_str());
    gtk_widget_show_all(GTK_WIDGET(made.window));
    return ok();
}

} // namespace vv::fw
