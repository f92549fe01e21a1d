#pragma once
// Registering a service from the set-up hook, after the application is built. No GTK here.
//
// The hook runs on the main thread before the event loop hands any page call to the delivery thread, so the
// service list and the plugin commands are still written by one thread only.

#include "framework/app_handle.hpp"
#include "framework/service.hpp"

#include <memory>

namespace vv::fw {

// Sets the service up with the application's plugin commands and keeps it with the other services. Main
// thread, from the set-up hook only.
Status add_service(const AppHandle& app, std::shared_ptr<Service> service);

} // namespace vv::fw
