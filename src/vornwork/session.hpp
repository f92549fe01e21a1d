#pragma once
// The session's operations under its lock, and the task window's handlers. The handlers run on the main
// thread; they hold the lock only for the in-memory changes.

#include "core/result.hpp"
#include "vornwork/work_state.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vv::vornwork {

inline constexpr const char* kLockErrorText = "Estado indisponível.";
inline constexpr const char* kSessionEndedText = "Sessão terminada.";
inline constexpr const char* kSessionExpiredText = "Sessão expirada. Inicia outra tarefa.";
inline constexpr const char* kMainOnlyText = "Apenas a janela principal pode controlar o VornWork.";
inline constexpr const char* kMainLabel = "main";

using SessionGuard = Poisonable<std::optional<WorkSession>>::Guard;

// The locked slot, or "Estado indisponível." for a poisoned lock (released again at once).
Result<SessionGuard> work_lock_error(WorkState& state);

// The session with this id, unless there is none, another one, or it has expired.
Result<WorkSession*> live_session(std::optional<WorkSession>& slot, std::string_view id, SteadyTime now);

// Runs `use` on the live session with this id under the lock, or answers why there is none. `use` answers a
// Result and never waits: the lock is held until it returns.
template <class Use>
auto with_live_session(WorkState& state, std::string_view id, Use&& use)
    -> decltype(std::forward<Use>(use)(std::declval<WorkSession&>())) {
    auto guard = work_lock_error(state);
    if (!guard)
        return std::move(guard).take_error();
    auto live = live_session(**guard, id, state.now());
    if (!live)
        return std::move(live).take_error();
    return std::forward<Use>(use)(**live);
}

// Navigation policy of a task window: allow only addresses of the live session's sites. No state changes.
bool task_navigation_allowed(WorkState& state, const std::string& label, const std::string& uri);

// Main-frame load events of a task window: the page generation, readiness and history follow them.
enum class PageLoad { started, redirected, committed, finished };
void task_page_load(WorkState& state, const std::string& label, PageLoad event, const std::string& uri);

// The window is gone: its session goes with it, when it is still the one of this label.
void task_window_destroyed(WorkState& state, const std::string& label);

} // namespace vv::vornwork
