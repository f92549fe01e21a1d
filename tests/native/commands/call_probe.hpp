#pragma once
// Page calls for the dispatcher tests: a request with a responder whose one answer (the envelope and the
// thread that settled it) the test can wait for.

#include "framework/command.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vv::testing {

struct Answer {
    std::string envelope;
    std::thread::id thread;
    int count = 0;
};

class CallProbe {
public:
    CallProbe() : m_state(std::make_shared<State>()) {}

    fw::CommandRequest request(std::string name, fw::CommandArgs args = json::object(),
                               std::string label = "main") {
        fw::CommandRequest request;
        request.name = std::move(name);
        request.args = std::move(args);
        request.webview_label = std::move(label);
        request.responder = fw::Responder([state = m_state](std::string envelope) {
            std::lock_guard lock(state->mutex);
            state->answer.envelope = std::move(envelope);
            state->answer.thread = std::this_thread::get_id();
            ++state->answer.count;
            state->changed.notify_all();
        });
        return request;
    }

    // The answer, once it has come (within a generous bound, so a lost answer fails instead of hanging).
    std::optional<Answer> wait() const {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->changed.wait_for(lock, std::chrono::seconds(20),
                                       [&] { return m_state->answer.count > 0; })) {
            return std::nullopt;
        }
        return m_state->answer;
    }

    int answers() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->answer.count;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Answer answer;
    };
    std::shared_ptr<State> m_state;
};

inline std::string resolved(const std::string& value_json) {
    return "{\"ok\":true,\"value\":" + value_json + "}";
}
inline std::string rejected(const std::string& text) {
    return "{\"ok\":false,\"error\":" + json(text).dump() + "}";
}

} // namespace vv::testing
