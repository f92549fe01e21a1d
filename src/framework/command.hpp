#pragma once
// One page-to-native call as the framework hands it to the application's command handler. No GTK here: the
// handler, the guard and the dispatcher are testable without a display.

#include "core/json.hpp"
#include "framework/app_handle.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vv::fw {

// Text of the rejection when a responder is dropped without an answer (a body forgot, or a task died).
inline constexpr const char* kDroppedReplyText = "command produced no reply";

// Settles one pending page call exactly once. Move-only and safe to settle from any thread; the sink posts
// the reply to the thread that owns the web view. A responder destroyed unsettled rejects with
// kDroppedReplyText.
//
// An answer is not ordered behind the main-thread work its command posted (AppHandle::post_to_main, emit,
// Channel::send, window operations from another thread): an answer given while the page's message handler
// still waits for it is returned from there, before the main loop runs that work. A command whose page must
// see that work first settles from the main thread, behind it (answer_on_main). None relies on it today: the
// updater's page drops progress that comes after the download's answer, and nothing on the page watches the
// task window that work_stop hides.
class Responder {
public:
    // `envelope` is the JSON text {"ok":true,"value":...} or {"ok":false,"error":"..."}.
    using Sink = std::function<void(std::string envelope)>;

    Responder() = default;
    explicit Responder(Sink sink);
    Responder(Responder&& other) noexcept;
    Responder& operator=(Responder&& other) noexcept;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    void resolve(const json& value);
    void resolve(const ordered_json& value);
    // `value_json` must already be valid JSON text (e.g. a page observation passed through unchanged).
    void resolve_raw(const std::string& value_json);
    void reject(const std::string& message);

    bool settled() const { return !m_sink; }
    explicit operator bool() const { return static_cast<bool>(m_sink); }

private:
    void settle(std::string envelope);
    Sink m_sink;
};

// A call may carry a raw byte body instead of JSON arguments (the file service's writes do).
struct RawBody {
    std::vector<std::uint8_t> bytes;
    std::map<std::string, std::string> headers;
};

using CommandArgs = std::variant<json, RawBody>;

struct CommandRequest {
    std::string name;
    CommandArgs args = json::object();
    // Label of the sending web view; every window here has exactly one web view with the window's label.
    std::string webview_label;
    Responder responder;
    // The application the call reached (windows, managed state, the pool).
    AppHandle app;
};

} // namespace vv::fw
