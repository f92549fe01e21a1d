#pragma once
// The way onto the main thread: closures queued from any thread run on the GLib default main context in the
// order they were queued. Only the _gtk.cpp files include this.

#include <deque>
#include <functional>
#include <mutex>

namespace vv::fw {

class MainQueue {
public:
    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;
    ~MainQueue();

    // False once closed; fn is then dropped.
    bool post(std::function<void()> fn);
    // After the event loop: nothing more is queued, and what is still queued is dropped (on the main thread).
    void close();

private:
    static int drain_cb(void* self);
    void drain();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
    bool m_scheduled = false;
    bool m_closed = false;
    unsigned m_source = 0;
};

} // namespace vv::fw
