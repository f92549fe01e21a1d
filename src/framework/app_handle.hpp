#pragma once
// The application as its hooks, services and command bodies see it. Copyable and safe to use from any thread:
// it looks up managed state, runs tasks on the pool, finds windows by label, and hops to the main thread for
// whatever touches a window or a page. No GTK here.

#include "context/app_context.hpp"
#include "core/json.hpp"
#include "core/result.hpp"
#include "core/task_pool.hpp"
#include "framework/host.hpp"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vv::fw {

struct AppCore;
class EventRegistry;
class WindowRef;

// The text of every window or page operation asked after the event loop has ended.
inline constexpr const char* kLoopClosedText = "the event loop is closed";

class AppHandle {
public:
    AppHandle() = default;
    explicit AppHandle(std::shared_ptr<AppCore> core) : m_core(std::move(core)) {}

    bool valid() const { return static_cast<bool>(m_core); }

    // Looking up a type that was never managed is a programming error (it throws).
    template <class T>
    T& state() const;
    template <class T>
    T* try_state() const;

    // The registered service of that type, if any.
    template <class S>
    S* service() const;

    TaskPool& pool() const;
    const AppContext& context() const;
    EventRegistry& events() const;

    std::optional<WindowRef> window(std::string_view label) const;
    std::vector<std::string> window_labels() const;
    // Opens a window on remote content (no bridge, no app scheme). From any thread.
    Status create_window(RemoteWindowSpec spec) const;

    bool on_main_thread() const;
    // Fails with kLoopClosedText once the event loop is gone.
    Status post_to_main(std::function<void()> fn) const;
    // For pool threads: runs fn on the main thread and hands its result (or exception) to the future. Called
    // on the main thread it runs fn at once. Never wait on the future from a thread that the main thread may
    // wait for.
    template <class F>
    auto run_on_main(F fn) const -> std::future<std::invoke_result_t<F>>;

    // Sends the event to every web view that listens to it, in window order, behind all earlier emits.
    void emit(const std::string& event, const json& payload) const;
    // The same, to one window's web view only.
    void emit_to(const std::string& label, const std::string& event, const json& payload) const;
    // Hands the external URL to the opener service; without one it is dropped.
    void open_external(const std::string& url) const;

    // Ends the event loop; the process exits with `code`.
    void exit(int code) const;
    // Gives back the single-instance socket, then replaces the process with the executable saved at start-up,
    // without a deep-link argument.
    void restart() const;

    // The process's own arguments (program path first), as they were at start-up.
    const std::vector<std::string>& arguments() const;

    AppCore& core() const;

private:
    std::shared_ptr<AppCore> m_core;
};

// One window, found by its label. Operations from the main thread run at once; from any other thread they are
// posted to the main thread (and then answer only whether the request could be sent), except is_visible,
// which waits for its answer.
class WindowRef {
public:
    WindowRef(AppHandle app, std::string label);

    const std::string& label() const { return m_label; }

    Status show() const;
    Status hide() const;
    Status set_focus() const;
    Result<bool> is_visible() const;
    // A close request, which goes through the window-event hooks like a click on the window's close button.
    Status close() const;
    // Removes the window without a close request.
    Status destroy() const;
    // Runs a script in the window's page; `done` gets the JSON of its completion value ("null" for undefined
    // or an exception) on the main thread, and is dropped uncalled when the window goes away first.
    Status eval(std::string script, EvalCallback done = {}) const;

    const AppHandle& app() const;

private:
    Status on_main(std::function<Status(Host&)> op) const;

    AppHandle m_app;
    std::string m_label;
};

} // namespace vv::fw

#include "framework/app_core.hpp"

namespace vv::fw {

template <class T>
T& AppHandle::state() const {
    return core().states.get<T>();
}

template <class T>
T* AppHandle::try_state() const {
    return core().states.try_get<T>();
}

template <class S>
S* AppHandle::service() const {
    for (const auto& registered : core().services) {
        if (auto* found = dynamic_cast<S*>(registered.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class F>
auto AppHandle::run_on_main(F fn) const -> std::future<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto job = std::make_shared<std::packaged_task<R()>>(std::move(fn));
    auto answer = job->get_future();
    if (on_main_thread()) {
        (*job)();
        return answer;
    }
    if (!post_to_main([job] { (*job)(); })) {
        // The dropped task breaks its promise; say why instead.
        std::promise<R> failed;
        failed.set_exception(std::make_exception_ptr(std::runtime_error(kLoopClosedText)));
        return failed.get_future();
    }
    return answer;
}

} // namespace vv::fw
