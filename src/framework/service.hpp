#pragma once
// Framework services (single instance, opener, deep link, ...) and the plugin commands they offer the page.
// No GTK here.

#include "core/result.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vv::fw {

class AppHandle;
struct CommandRequest;

// Answers one "plugin:<service>|<command>" call that the capability check let through. It settles the
// request's responder, now or later from any thread.
using PluginHandler = std::function<void(CommandRequest& request)>;

class PluginCommands {
public:
    // A name offered twice is a start-up error rather than a silent replacement.
    Status add(std::string name, PluginHandler handler);
    const PluginHandler* find(std::string_view name) const;

private:
    std::map<std::string, PluginHandler, std::less<>> m_handlers;
};

class Service {
public:
    virtual ~Service() = default;

    virtual std::string_view name() const = 0;
    // Runs once while the application is built, in registration order, on the main thread, before any window
    // exists. An error stops the build.
    virtual Status setup(const AppHandle& app, PluginCommands& commands) = 0;
    // Runs before the process replaces itself (restart) or ends, in reverse registration order: give back
    // what a new process needs.
    virtual void release() {}
    // Runs on the main thread when a restart's exec failed and this process goes on, in registration order:
    // take back what release gave up.
    virtual void reclaim(const AppHandle& app) { (void)app; }
};

} // namespace vv::fw
