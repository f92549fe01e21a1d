#pragma once
// Turns one message from a page's bridge into a settled call: parse, decide whether the page is the app's
// own, check the capability table, then hand it to a plugin command or to the application's command handler.
// Runs on the delivery thread. No GTK here.
//
// The page is untrusted input: whether it is the app's own content comes from the web view's committed URI
// and the per-view key that only the bridge of the view's top frame holds, never from what the message
// claims.

#include "framework/app_handle.hpp"
#include "framework/command.hpp"

#include <functional>
#include <string>

namespace vv::fw {

// The application's one command handler. False means the name is unknown; the call is then rejected with
// "Command <name> not found".
using CommandHandler = std::function<bool(CommandRequest& request)>;

// The rejection of a message that is not a well-formed bridge message (a lone surrogate, broken JSON, a wrong
// shape).
inline constexpr const char* kInvalidPayloadText = "invalid IPC payload";

struct IncomingCall {
    std::string text; // the message as the page sent it
    std::string webview_label;
    // The sending web view's committed URI lies on the app origin.
    bool app_content = false;
    // The key given to this web view's bridge.
    std::string expected_key;
};

class CallRouter {
public:
    CallRouter(AppHandle app, CommandHandler handler);

    // Settles `responder` exactly once, now or (through the command) later.
    void route(const IncomingCall& call, Responder responder) const;

private:
    void route_invoke(const json& message, const IncomingCall& call, bool trusted, Responder responder) const;

    AppHandle m_app;
    CommandHandler m_handler;
};

// Strict standard Base64 (with padding); none for anything else.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

} // namespace vv::fw
