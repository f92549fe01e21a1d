#pragma once
// The managed state of the task browser: one lock around the current session, of which there is at most one,
// the clock that ages it, and the host that owns the task windows.

#include "core/json.hpp"
#include "core/poisonable.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vv::vornwork {

class TaskHost;

using SteadyTime = std::chrono::steady_clock::time_point;

// A session lives this long; exactly this old still counts as live.
inline constexpr std::chrono::seconds kSessionLifetime{900};
inline constexpr std::size_t kHistoryLimit = 50;

// The click or fill that awaits the user's decision.
struct PreparedAction {
    std::string action;
    std::string value;
    ordered_json observation;
    std::uint64_t ticket = 0;
    std::uint64_t target = 0;
    std::uint64_t page_epoch = 0;
};

struct WorkSession {
    std::string id;
    std::vector<std::string> sites;
    std::vector<std::string> history;
    std::optional<PreparedAction> prepared;
    SteadyTime started_at{};
    std::optional<ordered_json> observation;
    std::uint64_t page_epoch = 0;
    std::uint32_t actions_done = 0;
    bool action_pending = false;
    bool page_ready = false;
    bool going_back = false;
};

struct WorkState {
    // No session at start.
    Poisonable<std::optional<WorkSession>> session;
    // Injectable for the expiry tests.
    std::function<SteadyTime()> now = [] {
        return std::chrono::steady_clock::now();
    };

    // The task windows' owner, installed once at start-up before any window exists.
    void set_host(std::shared_ptr<TaskHost> host) {
        std::lock_guard<std::mutex> lock(m_host_mutex);
        m_host = std::move(host);
    }
    std::shared_ptr<TaskHost> host() const {
        std::lock_guard<std::mutex> lock(m_host_mutex);
        return m_host;
    }

private:
    mutable std::mutex m_host_mutex;
    std::shared_ptr<TaskHost> m_host;
};

// Numbers task windows and approval tickets; starts at 1, never hands a number out twice.
std::uint64_t draw_work_id();

} // namespace vv::vornwork
