/*
 * FakeApp joins a FakeHost to an application core so that tests can drive framework code and read
 * back what it asked of the windowing side. Window calls work on a shared list and leave text
 * records under one mutex, while posted functions run on whichever thread calls drain. Tests read
 * the public record fields directly, without that mutex, so they should do so when no other thread
 * is using the host.
 */
#pragma once
// A windowing side without a display: windows are labels with a visible flag, posted work waits for drain(),
// and every operation and delivery is recorded.

#include "framework/app_core.hpp"
#include "framework/app_handle.hpp"
#include "framework/host.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vv::testing {

class FakeHost final : public fw::Host {
public:
    bool post(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once the host is closed the function is neither queued nor run, and the caller learns
        // this from the false result.
        if (closed) {
            return false;
        }
        m_posted.push_back(std::move(fn));
        return true;
    }
    // The main thread is the one that constructed the host, since m_main takes its value at that
    // moment.
    bool on_main_thread() const override { return std::this_thread::get_id() == m_main; }
    std::vector<std::string> window_labels() const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> labels;
        // Labels come in the order the windows were added, hidden ones included.
        for (const auto& [label, visible] : m_order) {
            labels.push_back(label);
        }
        return labels;
    }

    Status show_window(const std::string& label) override { return op("show", label, true); }
    Status hide_window(const std::string& label) override { return op("hide", label, false); }
    Status focus_window(const std::string& label) override { return op("focus", label, std::nullopt); }
    Result<bool> window_visible(const std::string& label) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The question is recorded before it can fail, and visibility_fails takes effect even for
        // a window that exists.
        ops.push_back("visible? " + label);
        if (visibility_fails) {
            return error("no answer");
        }
        for (const auto& [name, visible] : m_order) {
            if (name == label) {
                return visible;
            }
        }
        return error("window not found: " + label);
    }
    // Closing and destroying are only recorded: the window stays in the list with its flag
    // unchanged, so later calls still find it.
    Status close_window(const std::string& label) override { return op("close", label, std::nullopt); }
    Status destroy_window(const std::string& label) override { return op("destroy", label, std::nullopt); }
    // The new window is visible at once and no entry goes to ops. The mutex is not taken here
    // because add_window locks it itself, and a std::mutex must not be locked twice by one thread.
    Status create_window(const fw::RemoteWindowSpec& spec) override {
        add_window(spec.label, true);
        return ok();
    }
    Status evaluate(const std::string& label, const std::string& script, fw::EvalCallback done) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ops.push_back("eval " + label + " " + script);
        // The answer comes before evaluate returns and with the mutex held, so the callback must
        // not call back into this host. The label is not looked up.
        if (done) {
            done("null");
        }
        return ok();
    }
    void deliver(const std::string& label, const std::string& message_json) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Label and message are joined by one space, so a test can compare a whole delivery with a
        // single string.
        deliveries.push_back(label + " " + message_json);
    }
    void quit(int code) override { quit_code = code; }

    void add_window(const std::string& label, bool visible) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_order.emplace_back(label, visible);
    }
    // Unlike window_visible this leaves no record, so a test can look without changing ops. An
    // unknown label counts as not visible.
    bool visible(const std::string& label) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [name, shown] : m_order) {
            if (name == label) {
                return shown;
            }
        }
        return false;
    }
    // Runs what was posted, in order, as the main loop would.
    void drain() {
        for (;;) {
            // Each function is moved out of the queue and run after the lock is released, so it
            // may post more work or call the host. Work posted that way runs in the same drain,
            // which ends only when it finds the queue empty.
            std::function<void()> fn;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_posted.empty()) {
                    return;
                }
                fn = std::move(m_posted.front());
                m_posted.pop_front();
            }
            fn();
        }
    }
    std::size_t posted() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posted.size();
    }

    std::vector<std::string> ops;
    std::vector<std::string> deliveries;
    bool visibility_fails = false;
    bool closed = false;
    // Stays at -1 until quit is called, which tells "never quit" from an exit code of 0.
    int quit_code = -1;

private:
    // Records the operation before looking up the label, so a failed call shows in ops too. An
    // empty visible_after leaves the flag as it was, which is how focusing differs from showing.
    Status op(const char* name, const std::string& label, std::optional<bool> visible_after) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ops.push_back(std::string(name) + " " + label);
        for (auto& [window, visible] : m_order) {
            if (window == label) {
                if (visible_after) {
                    visible = *visible_after;
                }
                return ok();
            }
        }
        return error("window not found: " + label);
    }

    mutable std::mutex m_mutex;
    std::thread::id m_main = std::this_thread::get_id();
    std::deque<std::function<void()>> m_posted;
    std::vector<std::pair<std::string, bool>> m_order;
};

// An application around a fake host and a context made by the test.
struct FakeApp {
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<fw::AppCore> core = std::make_shared<fw::AppCore>();
    fw::AppHandle app;

    explicit FakeApp(AppContext context = {}) {
        // The context is moved into a const object, so a test must settle it before building the
        // FakeApp. Other core fields, such as the start arguments, can still be set afterwards.
        core->context = std::make_shared<const AppContext>(std::move(context));
        core->host = host;
        app = fw::AppHandle(core);
    }
};

} // namespace vv::testing
