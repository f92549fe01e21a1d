#pragma once
// A task host without windows: it records what the commands ask of it and answers evaluations from a script
// that the test sets, so the session and approval rules run without a display.

#include "vornwork/session.hpp"
#include "vornwork/task_host.hpp"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vv::vornwork::testing {

class FakeTaskHost : public TaskHost {
public:
    explicit FakeTaskHost(WorkState& state) : m_state(state) {}

    // What the page answers to one evaluated call text; none drops the exchange unanswered.
    std::function<std::optional<std::string>(const std::string& call)> page;
    std::optional<std::string> open_failure;
    // Runs after a window is built (the first load), and during every pause.
    std::function<void(const std::string& label)> on_open;
    std::function<void()> on_sleep;
    std::function<void(const std::string& label)> on_back;

    std::vector<std::string> opened_urls;
    std::vector<std::string> closed;
    std::vector<std::string> calls;
    std::atomic<int> focus_requests{0};
    std::atomic<int> sleeps{0};

    // A whole main-frame load of `uri` as the GTK host reports it, when the policy allows it.
    void load(const std::string& label, const std::string& uri) {
        if (!task_navigation_allowed(m_state, label, uri))
            return;
        task_page_load(m_state, label, PageLoad::started, uri);
        task_page_load(m_state, label, PageLoad::committed, uri);
        task_page_load(m_state, label, PageLoad::finished, uri);
    }

    Status open_window(const std::string& label, const std::string& url) override {
        if (open_failure)
            return error(*open_failure);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_windows.insert(label);
            opened_urls.push_back(url);
        }
        load(label, url);
        if (on_open)
            on_open(label);
        return ok();
    }
    bool has_window(const std::string& label) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_windows.count(label) != 0;
    }
    void destroy_window(const std::string& label) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_windows.erase(label);
        }
        task_window_destroyed(m_state, label);
    }
    Status close_window(const std::string& label) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        closed.push_back(label);
        return ok();
    }
    // The page answers on a thread of its own, as the main thread would: the caller holds the session lock.
    Status evaluate(const std::string&, std::string script, Answer answer) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        calls.push_back(script);
        m_pages.emplace_back([this, script = std::move(script), answer = std::move(answer)]() mutable {
            std::optional<std::string> reply;
            if (page)
                reply = page(script);
            if (reply)
                answer(std::move(reply));
            answer = nullptr;
        });
        return ok();
    }
    ~FakeTaskHost() override {
        for (auto& thread : m_pages)
            thread.join();
    }
    Status go_back(const std::string& label) override {
        if (on_back)
            on_back(label);
        return ok();
    }
    void focus_main() override { ++focus_requests; }
    void sleep(std::chrono::milliseconds) override {
        ++sleeps;
        if (on_sleep)
            on_sleep();
    }

private:
    WorkState& m_state;
    std::mutex m_mutex;
    std::set<std::string> m_windows;
    std::vector<std::thread> m_pages;
};

} // namespace vv::vornwork::testing
