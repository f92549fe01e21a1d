/*
 * Passes one reply from a producing thread to a waiting one through an atomic state. Whoever first
 * moves it away from kWaiting decides the outcome: an offer, a finished job or a timeout.
 */
#include "framework/reply_handoff.hpp"

#include <thread>

namespace vv::fw {

// On false the envelope is untouched and still the caller's to deliver.
bool ReplyHandoff::offer(std::string& envelope) {
    int expected = kWaiting;
    if (!m_state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) {
        return false;
    }
    m_envelope = std::move(envelope);
    // Release pairs with the acquire load in wait, making the envelope visible before the state
    // says so.
    m_state.store(kOffered, std::memory_order_release);
    return true;
}

void ReplyHandoff::job_done() {
    int expected = kWaiting;
    // Does nothing once an offer or a timeout has won.
    m_state.compare_exchange_strong(expected, kDone, std::memory_order_release);
}

std::optional<std::string> ReplyHandoff::wait(std::chrono::microseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        int state = m_state.load(std::memory_order_acquire);
        if (state == kOffered) {
            m_state.store(kClosed, std::memory_order_relaxed);
            return std::move(m_envelope);
        }
        if (state == kDone || state == kClosed) {
            return std::nullopt;
        }
        // An offer being written is always waited for: it can no longer go its usual way.
        if (state == kWaiting && std::chrono::steady_clock::now() >= deadline &&
            m_state.compare_exchange_strong(state, kClosed, std::memory_order_acquire)) {
            return std::nullopt;
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
}

} // namespace vv::fw
