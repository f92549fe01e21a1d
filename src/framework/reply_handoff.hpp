#pragma once
// Lets the thread that received a page call wait a moment for the call's answer from the delivery thread, so
// that a quick in-place command is answered where the call came in: no wake-up of a sleeping main loop, no
// second turn of it. The answer that comes too late goes its usual way. No GTK here.
//
// Order: an answer taken here reaches the page before whatever the command posted to the main thread on its
// way there (channel messages, events, window operations such as a task window's hide), which runs only once
// the message handler has returned. An answer that goes its usual way is posted behind that work.

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace vv::fw {

class ReplyHandoff {
public:
    // From any thread, once: takes `envelope` while the receiver still waits; false afterwards, and the
    // envelope is left to the caller to deliver.
    bool offer(std::string& envelope);
    // From the delivery thread once the call's job has run, whether or not it answered (a task answers
    // later).
    void job_done();
    // From the receiver, once: spins at most `budget` for an offer or the end of the job, then accepts
    // nothing more. The envelope when it was offered in time.
    std::optional<std::string> wait(std::chrono::microseconds budget);

private:
    enum State : int { kWaiting, kWriting, kOffered, kDone, kClosed };
    std::atomic<int> m_state{kWaiting};
    std::string m_envelope;
};

} // namespace vv::fw
