#include "vornwork/session.hpp"

#include "vornwork/policy.hpp"

#include <algorithm>

namespace vv::vornwork {

std::uint64_t draw_work_id() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_seq_cst);
}

Result<SessionGuard> work_lock_error(WorkState& state) {
    auto guard = state.session.lock();
    if (!guard)
        return error(kLockErrorText);
    return std::move(*guard);
}

Result<WorkSession*> live_session(std::optional<WorkSession>& slot, std::string_view id, SteadyTime now) {
    if (!slot || slot->id != id)
        return error(kSessionEndedText);
    if (now - slot->started_at > kSessionLifetime)
        return error(kSessionExpiredText);
    return &*slot;
}

bool task_navigation_allowed(WorkState& state, const std::string& label, const std::string& uri) {
    auto guard = work_lock_error(state);
    if (!guard)
        return false;
    auto session = live_session(**guard, label, state.now());
    if (!session)
        return false;
    auto allowed = origin_allowed(check_url(uri), (*session)->sites);
    return allowed && *allowed;
}

void task_page_load(WorkState& state, const std::string& label, PageLoad event, const std::string& uri) {
    auto guard = work_lock_error(state);
    if (!guard)
        return;
    auto live = live_session(**guard, label, state.now());
    if (!live)
        return;
    WorkSession& session = **live;
    switch (event) {
    case PageLoad::started:
        session.observation.reset();
        ++session.page_epoch;
        session.page_ready = false;
        break;
    case PageLoad::redirected:
        session.observation.reset();
        ++session.page_epoch;
        break;
    case PageLoad::committed: {
        // Only the committed address enters the history, and only one the policy admits.
        auto allowed = origin_allowed(check_url(uri), session.sites);
        if (!allowed || !*allowed)
            break;
        const bool going_back = session.going_back;
        session.going_back = false;
        if (going_back) {
            if (!session.history.empty())
                session.history.pop_back();
        } else if (session.history.empty() || session.history.back() != uri) {
            session.history.push_back(uri);
            if (session.history.size() > kHistoryLimit)
                session.history.erase(session.history.begin());
        }
        break;
    }
    case PageLoad::finished:
        session.page_ready = true;
        break;
    }
}

void task_window_destroyed(WorkState& state, const std::string& label) {
    auto guard = work_lock_error(state);
    if (!guard)
        return;
    auto& slot = **guard;
    if (slot && slot->id == label)
        slot.reset();
}

} // namespace vv::vornwork
