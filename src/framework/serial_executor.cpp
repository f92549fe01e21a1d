/*
 * Runs pushed jobs one after another on a thread of its own. Callers queue work under the mutex
 * and wake the thread, which takes the front job, lets go of the mutex while it runs and then
 * looks again. The queue and both flags are touched only under that mutex.
 */
#include "framework/serial_executor.hpp"

#include <cstdio>
#include <exception>
#include <pthread.h>

namespace vv::fw {

SerialExecutor::SerialExecutor(std::string thread_name)
    : m_name(std::move(thread_name)), m_thread([this] { loop(); }) {}

SerialExecutor::~SerialExecutor() {
    // Declared outside the lock's scope, so the dropped jobs are destroyed without the mutex and
    // after the join.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_jobs);
    }
    m_wake.notify_all();
    m_thread.join();
}

bool SerialExecutor::push(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            return false;
        }
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

bool SerialExecutor::on_executor_thread() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

bool SerialExecutor::idle() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_running && m_jobs.empty();
}

void SerialExecutor::loop() {
    // Linux limits thread names to 15 bytes.
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) {
            return;
        }
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop, so idle() cannot miss a job that has just left the
        // queue.
        m_running = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "delivery job failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "delivery job failed\n");
        }
        // Destroys the job's captures without the mutex and before idle() can turn true.
        job = nullptr;
        lock.lock();
        m_running = false;
    }
}

} // namespace vv::fw
