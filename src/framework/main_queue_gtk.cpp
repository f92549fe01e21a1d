#include "framework/main_queue_gtk.hpp"

#include <cstdio>
#include <exception>
#include <glib.h>

namespace vv::fw {

MainQueue::~MainQueue() {
    close();
}

bool MainQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) {
        return false;
    }
    m_queue.push_back(std::move(fn));
    if (!m_scheduled) {
        m_scheduled = true;
        // Lifetime: the source is removed in close(), which runs before this object goes.
        m_source = g_idle_add_full(G_PRIORITY_DEFAULT, &MainQueue::drain_cb, this, nullptr);
    }
    return true;
}

void MainQueue::close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) {
            return;
        }
        m_closed = true;
        dropped.swap(m_queue);
        if (m_scheduled) {
            g_source_remove(m_source);
            m_scheduled = false;
        }
    }
}

int MainQueue::drain_cb(void* self) {
    static_cast<MainQueue*>(self)->drain();
    return G_SOURCE_REMOVE;
}

void MainQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_queue);
        m_scheduled = false;
    }
    // Closures queued while these run go to the next round, behind this batch.
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            // Nothing may unwind into GLib.
            std::fprintf(stderr, "main-thread job failed: %s\n", e.what());
        }
        fn = nullptr;
    }
}

} // namespace vv::fw
