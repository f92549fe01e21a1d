/*
 * Holds a one-shot callback that takes the reply envelope. Every answer runs through settle, which
 * empties the sink, so later answers do nothing and the destructor knows whether a rejection is
 * still owed.
 */
#include "framework/command.hpp"

#include <utility>

namespace vv::fw {

Responder::Responder(Sink sink) : m_sink(std::move(sink)) {}

// A moved-from std::function need not be empty, so the exchange clears it; otherwise the old
// responder could answer too.
Responder::Responder(Responder&& other) noexcept : m_sink(std::exchange(other.m_sink, nullptr)) {}

Responder& Responder::operator=(Responder&& other) noexcept {
    if (this != &other) {
        if (m_sink) {
            reject(kDroppedReplyText);
        }
        m_sink = std::exchange(other.m_sink, nullptr);
    }
    return *this;
}

Responder::~Responder() {
    if (m_sink) {
        reject(kDroppedReplyText);
    }
}

void Responder::settle(std::string envelope) {
    if (!m_sink) {
        return;
    }
    // Emptied before the call, so a sink that reaches back here finds the responder already
    // settled.
    auto sink = std::exchange(m_sink, nullptr);
    sink(std::move(envelope));
}

void Responder::resolve(const json& value) {
    settle("{\"ok\":true,\"value\":" + dump_json(value) + "}");
}

void Responder::resolve(const ordered_json& value) {
    settle("{\"ok\":true,\"value\":" + dump_json(value) + "}");
}

void Responder::resolve_raw(const std::string& value_json) {
    settle("{\"ok\":true,\"value\":" + value_json + "}");
}

void Responder::reject(const std::string& message) {
    settle("{\"ok\":false,\"error\":" + dump_json(json(message)) + "}");
}

} // namespace vv::fw
