#pragma once
// What every AppHandle shares: the context, the managed state, the pool, the windowing side and the services.
// Built once while the application is built and never replaced. No GTK here.
//
// Lifetime: the process ends by exiting, not by tearing this down; a task must never drop the last handle
// (the pool would wait for itself).

#include "context/app_context.hpp"
#include "core/state_registry.hpp"
#include "core/task_pool.hpp"
#include "framework/event_registry.hpp"
#include "framework/host.hpp"
#include "framework/service.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vv::fw {

struct AppCore {
    std::shared_ptr<const AppContext> context;
    StateRegistry states;
    TaskPool pool;
    std::shared_ptr<Host> host;
    EventRegistry events;
    PluginCommands plugins;
    // In registration order; written only while the application is built.
    std::vector<std::shared_ptr<Service>> services;
    // Set by the opener service; empty means external URLs are dropped.
    std::function<void(const std::string& url)> opener;
    std::vector<std::string> arguments;
    std::filesystem::path executable;
};

} // namespace vv::fw
