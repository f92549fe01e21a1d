/*
 * Runs a service's set-up against the application core and keeps the service only if that
 * succeeded.
 */
#include "framework/service_registration.hpp"

#include "framework/app_core.hpp"

namespace vv::fw {

Status add_service(const AppHandle& app, std::shared_ptr<Service> service) {
    if (!service) {
        return error("no service to register");
    }
    // Checked before setup, so a call from another thread touches neither the plugin commands nor
    // the service list.
    if (!app.on_main_thread()) {
        return error("services are registered on the main thread");
    }
    if (auto set_up = service->setup(app, app.core().plugins); !set_up) {
        return error(std::string(service->name()) + ": " + set_up.error());
    }
    app.core().services.push_back(std::move(service));
    return ok();
}

} // namespace vv::fw
