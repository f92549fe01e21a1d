#pragma once
// The process service: ending the program ("plugin:process|exit", which the capability table does not grant
// the page) and restarting it ("plugin:process|restart": the single-instance socket is given back, then the
// executable saved at start-up replaces this process, without a deep-link argument). No GTK here.

#include "framework/service.hpp"

namespace vv::fw {

inline constexpr const char* kRestartFailedText = "restart failed";

class ProcessService : public Service {
public:
    std::string_view name() const override { return "process"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;
};

} // namespace vv::fw
