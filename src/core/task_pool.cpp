/*
 * Tasks pass through one queue, and the mutex guards the queue, the counters and the stop flag.
 * spawn wakes an idle worker or starts a detached one; a worker runs tasks until it has waited
 * idle_timeout in vain or the pool stops. Nothing joins the threads, so the destructor waits for
 * m_threads to reach zero.
 */
#include "core/task_pool.hpp"

#include <cstdio>
#include <exception>
#include <thread>

namespace vv {

TaskPool::TaskPool(std::chrono::milliseconds idle_timeout) : m_idle_timeout(idle_timeout) {}

TaskPool::~TaskPool() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_wake.notify_all();
    m_drained.wait(lock, [this] { return m_threads == 0; });
}

void TaskPool::spawn(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(task));
    // The queue already includes the new task. With one idle thread and an earlier task still
    // queued, 1 >= 2 fails and a thread starts.
    if (m_idle >= m_queue.size()) {
        m_wake.notify_one();
        return;
    }
    ++m_threads;
    std::thread([this] { worker(); }).detach();
}

std::size_t TaskPool::thread_count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads;
}

void TaskPool::worker() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            // Checked only on an empty queue, so queued tasks still run during shutdown.
            if (m_stopping) {
                break;
            }
            ++m_idle;
            const bool woke =
                m_wake.wait_for(lock, m_idle_timeout, [this] { return !m_queue.empty() || m_stopping; });
            --m_idle;
            if (!woke) {
                break;
            }
            continue;
        }
        auto task = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            // A task that throws must not take the process down; bodies settle their own replies.
            std::fprintf(stderr, "task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "task failed\n");
        }
        // Destroys the task's captures before locking, since their destructors may call spawn.
        task = nullptr;
        lock.lock();
    }
    if (--m_threads == 0) {
        m_drained.notify_all();
    }
}

} // namespace vv
