#pragma once
// The application builder and the event loop: services in registration order, managed state, one command
// handler, one set-up hook and the window-event hooks; built around the application context, then run until
// exit. No GTK here (the implementation is in app_gtk.cpp).

#include "context/app_context.hpp"
#include "core/result.hpp"
#include "core/state_registry.hpp"
#include "framework/app_handle.hpp"
#include "framework/asset_protocol.hpp"
#include "framework/call_router.hpp"
#include "framework/service.hpp"
#include "framework/window_event.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vv::fw {

using SetupHook = std::function<Status(const AppHandle& app)>;
using WindowEventHook = std::function<void(const WindowRef& window, const WindowEvent& event)>;

enum class RunEvent { ready, exit };
using RunEventCallback = std::function<void(const AppHandle& app, RunEvent event)>;

struct BuildOptions {
    // Serves vadivari://localhost for the app windows.
    AssetProtocol asset_protocol;
    // The process's arguments (program path first); empty means this process's own.
    std::vector<std::string> arguments;
    // Test builds: let WebKitWebDriver drive the main web view (it passes --automation).
    bool automation = false;
};

class App;

class AppBuilder {
public:
    AppBuilder();
    AppBuilder(AppBuilder&&) noexcept;
    AppBuilder& operator=(AppBuilder&&) noexcept;
    ~AppBuilder();

    AppBuilder& service(std::shared_ptr<Service> service);
    template <class T>
    AppBuilder& manage(std::shared_ptr<T> state) {
        states().manage(std::move(state));
        return *this;
    }
    AppBuilder& command_handler(CommandHandler handler);
    AppBuilder& setup(SetupHook hook);
    AppBuilder& on_window_event(WindowEventHook hook);

    // Sets up the services in registration order (the single-instance service may end the process here), then
    // the display, the web context and the app scheme.
    Result<App> build(AppContext context, BuildOptions options) &&;

    struct Parts;

private:
    StateRegistry& states();
    std::unique_ptr<Parts> m_parts;
};

class App {
public:
    App(App&&) noexcept;
    App& operator=(App&&) noexcept;
    ~App();

    AppHandle handle() const;

    // Runs the event loop. When it reports ready, the configured windows with create set are made, in order,
    // and the set-up hook runs once; a set-up error prints "Failed to setup app: <error>" and ends the loop
    // with 101. Returns the exit code.
    int run(RunEventCallback on_event);

    struct Impl;
    explicit App(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace vv::fw
