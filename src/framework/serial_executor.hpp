#pragma once
// One thread that runs jobs one at a time in the order they were pushed: the delivery thread of page calls,
// so that a slow in-place command delays only the calls behind it, never the painting of the window. No GTK
// here.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vv::fw {

class SerialExecutor {
public:
    explicit SerialExecutor(std::string thread_name);
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;
    // Finishes the job that runs, drops the queued ones (their responders reject) and joins.
    ~SerialExecutor();

    // False once the executor is stopping; the job is then dropped.
    bool push(std::function<void()> job);
    bool on_executor_thread() const;
    // Nothing runs and nothing waits: a job pushed now starts at once, as long as nobody else pushes first.
    bool idle() const;

private:
    void loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::string m_name;
    std::thread m_thread;
};

} // namespace vv::fw
