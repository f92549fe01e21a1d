/*
 * Carries requests from any thread to the main thread, where windows and pages are touched.
 * AppHandle reaches everything through core(), and post_to_main is the route its emits, exit and
 * restart take. WindowRef stores only a handle and a label, and its operations go through on_main,
 * which runs them at once or posts them. Calls that need an answer, create_window and is_visible,
 * block on a future when made from another thread. Restart releases the services, replaces the
 * process, and lets the services reclaim if that fails.
 */
#include "framework/app_handle.hpp"

#include "framework/deep_link.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace vv::fw {
namespace {

std::string event_message(const std::string& event, const json& payload) {
    return dump_json(json{{"event", event}, {"payload", payload}});
}

// The new process starts as a plain start: a deep link that started this one is not replayed.
std::vector<std::string> restart_arguments(const AppCore& core) {
    std::vector<std::string> args;
    // The first argument is kept unfiltered, with the executable path standing in when the list is
    // empty. Given app, --quiet and a URL that is_deep_link_url accepts, the result is app and
    // --quiet.
    args.push_back(core.arguments.empty() ? core.executable.string() : core.arguments.front());
    const auto schemes = deep_link_schemes(*core.context);
    for (std::size_t i = 1; i < core.arguments.size(); ++i) {
        if (!is_deep_link_url(core.arguments[i], schemes)) {
            args.push_back(core.arguments[i]);
        }
    }
    return args;
}

// Works through the services last to first, so those registered later let go before the ones they
// may build on.
void restart_now(const std::shared_ptr<AppCore>& core_ptr) {
    AppCore& core = *core_ptr;
    for (auto it = core.services.rbegin(); it != core.services.rend(); ++it) {
        (*it)->release();
    }
    // These strings must outlive argv, which only points into them.
    const auto args = restart_arguments(core);
    std::vector<char*> argv;
    // The extra slot is for the null pointer that execv needs at the end, so two arguments make
    // three entries.
    argv.reserve(args.size() + 1);
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // A successful execv discards the stdio buffers, so unwritten output would be lost without
    // this.
    std::fflush(nullptr);
    ::execv(core.executable.c_str(), argv.data());
    // Reached only when execv fails, since success does not return.
    std::fprintf(stderr, "restart failed: %s\n", std::strerror(errno));
    // Still this program: the services take back what they gave up for the new one.
    const AppHandle app(core_ptr);
    for (const auto& service : core.services) {
        service->reclaim(app);
    }
}

} // namespace

// A default-constructed handle has no core, so every accessor that goes through here throws
// std::logic_error instead of dereferencing null.
AppCore& AppHandle::core() const {
    if (!m_core) {
        throw std::logic_error("no application");
    }
    return *m_core;
}

TaskPool& AppHandle::pool() const {
    return core().pool;
}

const AppContext& AppHandle::context() const {
    return *core().context;
}

EventRegistry& AppHandle::events() const {
    return core().events;
}

const std::vector<std::string>& AppHandle::arguments() const {
    return core().arguments;
}

// The result is no more than a label that was live at the time of the search. The window may be
// gone by the time an operation runs.
std::optional<WindowRef> AppHandle::window(std::string_view label) const {
    for (auto& live : core().host->window_labels()) {
        if (live == label) {
            return WindowRef(*this, std::move(live));
        }
    }
    return std::nullopt;
}

std::vector<std::string> AppHandle::window_labels() const {
    return core().host->window_labels();
}

Status AppHandle::create_window(RemoteWindowSpec spec) const {
    auto host = core().host;
    if (host->on_main_thread()) {
        return host->create_window(spec);
    }
    try {
        // get() rethrows whatever the job threw, and also the closed-loop error, so both come back
        // as a failed Status. The calling thread blocks until the window has been created or
        // refused.
        return run_on_main([host, spec = std::move(spec)] { return host->create_window(spec); }).get();
    } catch (const std::exception& e) {
        return error(e.what());
    }
}

bool AppHandle::on_main_thread() const {
    return core().host->on_main_thread();
}

// Success means that fn was accepted by the host, not that it has run.
Status AppHandle::post_to_main(std::function<void()> fn) const {
    if (!core().host->post(std::move(fn))) {
        return error(kLoopClosedText);
    }
    return ok();
}

// The message is serialised on the calling thread, so the payload need not outlive the call. Who
// listens is checked later, on the main thread, when the event is delivered.
void AppHandle::emit(const std::string& event, const json& payload) const {
    auto core_ptr = m_core;
    (void)post_to_main([core_ptr, event, message = event_message(event, payload)] {
        for (const auto& label : core_ptr->host->window_labels()) {
            if (core_ptr->events.listening(label, event)) {
                core_ptr->host->deliver(label, message);
            }
        }
    });
}

void AppHandle::emit_to(const std::string& label, const std::string& event, const json& payload) const {
    auto core_ptr = m_core;
    (void)post_to_main([core_ptr, label, event, message = event_message(event, payload)] {
        if (core_ptr->events.listening(label, event)) {
            core_ptr->host->deliver(label, message);
        }
    });
}

void AppHandle::open_external(const std::string& url) const {
    if (core().opener) {
        core().opener(url);
    }
}

// The result is discarded: once the loop is closed there is nothing left to quit.
void AppHandle::exit(int code) const {
    auto host = core().host;
    (void)post_to_main([host, code] { host->quit(code); });
}

void AppHandle::restart() const {
    auto core_ptr = m_core;
    (void)post_to_main([core_ptr] { restart_now(core_ptr); });
}

WindowRef::WindowRef(AppHandle app, std::string label) : m_app(std::move(app)), m_label(std::move(label)) {}

const AppHandle& WindowRef::app() const {
    return m_app;
}

// On the main thread the caller gets the operation's own result. From elsewhere a missing window,
// for example, goes unreported, because only the posting can fail.
Status WindowRef::on_main(std::function<Status(Host&)> op) const {
    auto host = m_app.core().host;
    if (host->on_main_thread()) {
        return op(*host);
    }
    // Window operations from other threads are requests; their own errors are the main thread's to drop.
    return m_app.post_to_main([host, op = std::move(op)] { (void)op(*host); });
}

Status WindowRef::show() const {
    return on_main([label = m_label](Host& host) { return host.show_window(label); });
}

Status WindowRef::hide() const {
    return on_main([label = m_label](Host& host) { return host.hide_window(label); });
}

Status WindowRef::set_focus() const {
    return on_main([label = m_label](Host& host) { return host.focus_window(label); });
}

Status WindowRef::close() const {
    return on_main([label = m_label](Host& host) { return host.close_window(label); });
}

Status WindowRef::destroy() const {
    return on_main([label = m_label](Host& host) { return host.destroy_window(label); });
}

Status WindowRef::eval(std::string script, EvalCallback done) const {
    // The lambda is mutable because it moves the callback out when it runs, so it is good for one
    // run only.
    return on_main([label = m_label, script = std::move(script), done = std::move(done)](Host& host) mutable {
        return host.evaluate(label, script, std::move(done));
    });
}

Result<bool> WindowRef::is_visible() const {
    auto host = m_app.core().host;
    if (host->on_main_thread()) {
        return host->window_visible(m_label);
    }
    try {
        return m_app.run_on_main([host, label = m_label] { return host->window_visible(label); }).get();
    } catch (const std::exception& e) {
        return error(e.what());
    }
}

} // namespace vv::fw
