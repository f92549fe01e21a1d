#pragma once
// The asynchronous run time: a growable pool. Task commands may block (a dialog, the keyring, a process), so
// a task never waits for a free thread behind another blocked task: an idle thread takes it, else a new
// thread starts. Idle threads end after a while.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <type_traits>

namespace vv {

class TaskPool {
public:
    explicit TaskPool(std::chrono::milliseconds idle_timeout = std::chrono::seconds(30));
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;
    // Waits for running and queued tasks to finish.
    ~TaskPool();

    // Fire and forget.
    void spawn(std::function<void()> task);

    // Runs fn on the pool and hands its result (or its exception) to the future.
    template <class F>
    auto spawn_blocking(F fn) -> std::future<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto job = std::make_shared<std::packaged_task<R()>>(std::move(fn));
        auto fut = job->get_future();
        spawn([job] { (*job)(); });
        return fut;
    }

    std::size_t thread_count() const;

private:
    void worker();

    std::chrono::milliseconds m_idle_timeout;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_threads = 0;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

} // namespace vv
