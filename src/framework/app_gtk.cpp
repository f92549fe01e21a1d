// The application builder and the event loop with its ready sequence.
#include "framework/app_builder.hpp"
#include "framework/app_service.hpp"
#include "framework/host_gtk.hpp"
#include "framework/process_info.hpp"
#include "framework/window_service.hpp"

#include <cstdio>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vv::fw {

// Collects what the chained builder calls supply until build moves the whole set out, which leaves
// the builder spent.
struct AppBuilder::Parts {
    std::vector<std::shared_ptr<Service>> services;
    StateRegistry states;
    CommandHandler handler;
    SetupHook setup;
    std::vector<WindowEventHook> window_hooks;
};

// The host here is the same object that the core holds as a plain Host, kept under its GTK type
// for run. The setup hook waits here until the loop's ready step.
struct App::Impl {
    std::shared_ptr<AppCore> core;
    std::shared_ptr<GtkHost> host;
    SetupHook setup;
};

// The special members are defined in this file because unique_ptr can only destroy Parts where the
// type is complete.
AppBuilder::AppBuilder() : m_parts(std::make_unique<Parts>()) {}
AppBuilder::AppBuilder(AppBuilder&&) noexcept = default;
AppBuilder& AppBuilder::operator=(AppBuilder&&) noexcept = default;
AppBuilder::~AppBuilder() = default;

StateRegistry& AppBuilder::states() {
    return m_parts->states;
}

AppBuilder& AppBuilder::service(std::shared_ptr<Service> service) {
    m_parts->services.push_back(std::move(service));
    return *this;
}

AppBuilder& AppBuilder::command_handler(CommandHandler handler) {
    m_parts->handler = std::move(handler);
    return *this;
}

// A second call replaces the earlier hook, whereas services and window-event hooks accumulate in
// call order.
AppBuilder& AppBuilder::setup(SetupHook hook) {
    m_parts->setup = std::move(hook);
    return *this;
}

AppBuilder& AppBuilder::on_window_event(WindowEventHook hook) {
    m_parts->window_hooks.push_back(std::move(hook));
    return *this;
}

namespace {

void set_default_icon(const WindowIcon& icon) {
    // The pixel data must be exactly four bytes per pixel, so a 32 by 32 icon needs 4096 bytes.
    // Any mismatch leaves the default icon unset, and the pixbuf is never told to read past the
    // buffer.
    if (icon.width == 0 || icon.height == 0 ||
        icon.rgba.size() != std::size_t(icon.width) * icon.height * 4) {
        return;
    }
    // g_bytes_new copies the pixels, so the pixbuf does not depend on the icon's own storage.
    GBytesPtr bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
        bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width), int(icon.height), int(icon.width) * 4));
    gtk_window_set_default_icon(pixbuf.get());
}

} // namespace

Result<App> AppBuilder::build(AppContext context, BuildOptions options) && {
    auto parts = std::move(m_parts);
    auto core = std::make_shared<AppCore>();
    core->context = std::make_shared<const AppContext>(std::move(context));
    core->states = std::move(parts->states);
    core->arguments = options.arguments.empty() ? process_arguments() : std::move(options.arguments);
    core->executable = executable_path();
    auto host = std::make_shared<GtkHost>(std::move(parts->window_hooks), options.automation);
    core->host = host;
    // Copied before any setup runs, so a service can already find the others through the handle.
    // The loop below walks the builder's own list.
    core->services = parts->services;

    const AppHandle app(core);
    for (const auto& service : parts->services) {
        // The first failure ends the build, with the service's name in front of its text. GTK is
        // not initialised yet, so a service's setup cannot count on a display.
        if (auto set_up = service->setup(app, core->plugins); !set_up) {
            return error(std::string(service->name()) + ": " + set_up.error());
        }
    }
    // The framework's own commands: the application's and the calling window's.
    const std::shared_ptr<Service> own_services[] = {
        std::make_shared<AppService>(gtk_theme_setter()),
        std::make_shared<WindowService>(gtk_window_controls(app))};
    for (const auto& own : own_services) {
        if (auto set_up = own->setup(app, core->plugins); !set_up) {
            return error(std::string(own->name()) + ": " + set_up.error());
        }
        // Appended after the application's services, so the reverse walk in run releases these
        // first.
        core->services.push_back(own);
    }

    // Unlike gtk_init, this reports a missing display instead of ending the process, so the caller
    // gets an error. The icon and the web contexts come after it.
    if (!gtk_init_check(nullptr, nullptr)) {
        return error("cannot open the display");
    }
    set_default_icon(core->context->window_icon);
    auto contexts = WebContexts::create(*host, *core->context, std::move(options.asset_protocol));
    if (!contexts) {
        return std::move(contexts).take_error();
    }
    host->attach(core, std::move(parts->handler), std::move(*contexts));

    auto impl = std::make_unique<App::Impl>();
    impl->core = core;
    impl->host = host;
    impl->setup = std::move(parts->setup);
    return App(std::move(impl));
}

App::App(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

AppHandle App::handle() const {
    return AppHandle(m_impl->core);
}

int App::run(RunEventCallback on_event) {
    struct Ready {
        Impl* impl;
        RunEventCallback* on_event;
    };
    // The idle callback borrows this local and the event callback. Both stay valid because run
    // does not return before gtk_main does.
    Ready ready{m_impl.get(), &on_event};
    // The ready report: the first thing the loop does, ahead of anything queued during the build.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Ready*>(data);
            GtkHost& host = *r->impl->host;
            const AppHandle app(r->impl->core);
            // Configured windows are created before the setup hook, so the hook can look them up
            // by label. Entries with create unset are skipped.
            for (const auto& window : r->impl->core->context->windows) {
                if (!window.create) {
                    continue;
                }
                if (auto made = host.create_config_window(window); !made) {
                    std::fprintf(stderr, "Failed to setup app: %s\n", made.error().c_str());
                    host.quit(101);
                    return G_SOURCE_REMOVE;
                }
            }
            if (r->impl->setup) {
                Status set_up = ok();
                // An exception must not unwind through GLib's C frames, so a std::exception is
                // turned into the same failure as a returned error.
                try {
                    set_up = r->impl->setup(app);
                } catch (const std::exception& e) {
                    set_up = error(e.what());
                }
                if (!set_up) {
                    std::fprintf(stderr, "Failed to setup app: %s\n", set_up.error().c_str());
                    host.quit(101);
                    return G_SOURCE_REMOVE;
                }
            }
            if (*r->on_event) {
                (*r->on_event)(app, RunEvent::ready);
            }
            return G_SOURCE_REMOVE;
        },
        &ready, nullptr);
    gtk_main();
    // The order matters to services: the host shuts down first, then services are released last to
    // first, and only then does the callback hear of the exit.
    m_impl->host->shut_down();
    for (auto it = m_impl->core->services.rbegin(); it != m_impl->core->services.rend(); ++it) {
        (*it)->release();
    }
    if (on_event) {
        on_event(AppHandle(m_impl->core), RunEvent::exit);
    }
    std::fflush(nullptr);
    return m_impl->host->exit_code();
}

} // namespace vv::fw
