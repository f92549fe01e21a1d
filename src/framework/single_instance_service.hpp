#pragma once
// The single-instance service: registered first, so that a second start hands over and ends before any other
// service is set up or any window exists. No GTK here.

#include "framework/service.hpp"
#include "framework/single_instance.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vv::fw {

class SingleInstanceService : public Service {
public:
    // Runs in the first instance, on the main thread, for every later start.
    using Callback =
        std::function<void(const AppHandle& app, std::vector<std::string> argv, std::string cwd)>;

    // `end_process` runs after a successful hand-over (by default: exit with code 0).
    explicit SingleInstanceService(Callback callback, std::function<void()> end_process = {});

    std::string_view name() const override { return "single-instance"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;
    void release() override;
    void reclaim(const AppHandle& app) override;

private:
    Status acquire(const AppHandle& app);

    Callback m_callback;
    std::function<void()> m_end_process;
    std::unique_ptr<InstanceListener> m_listener;
};

} // namespace vv::fw
