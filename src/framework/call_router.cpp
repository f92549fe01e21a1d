/*
 * Settles page messages in stages: the text is parsed once, its kind picks a branch, and the
 * branch either answers on the spot or hands the responder on to a command. Messages of a wrong
 * shape share one fixed rejection, while well-formed ones that may not run get a text naming the
 * command. Whether the sender counts as trusted is worked out once in route and passed down
 * unchanged. The router itself changes no member while routing; listeners are kept by the event
 * registry.
 */
#include "framework/call_router.hpp"

#include "framework/capability.hpp"
#include "framework/event_registry.hpp"

#include <exception>

namespace vv::fw {
namespace {

// An empty expected key matches nothing, so a view without a key is not trusted. The loop folds
// every byte difference into diff instead of stopping at the first, so the time taken does not
// tell how many leading characters were right.
bool same_key(const std::string& given, const std::string& expected) {
    if (expected.empty() || given.size() != expected.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return diff == 0;
}

// '=' also yields -1, which is how decode_base64 refuses padding in a place where it does not
// count.
int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// The pointer aims into message and is good only while message lives unchanged. A missing member
// and one of another type both give null, so callers treat them alike.
const std::string* string_member(const json& message, const char* key) {
    auto it = message.find(key);
    return it != message.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Runs a handler so that nothing it throws leaves the call unanswered.
template <class F>
void guarded(CommandRequest& request, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        if (request.responder) {
            request.responder.reject(e.what());
        }
    } catch (...) {
        if (request.responder) {
            request.responder.reject("command failed");
        }
    }
}

} // namespace

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    // Four characters pack into 24 bits and give up to three bytes. For "TWE=" the values 19, 22,
    // 4 and 0 make 0x4D6100; with pad at 1 the bytes 0x4D and 0x61 are kept and the third is left
    // out. Empty text runs no round and gives an empty result, not a failure.
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // After one '=' only another may follow: "TQ=A" ends here at its last character.
            if (pad > 0) {
                return std::nullopt;
            }
            v[k] = base64_value(c);
            if (v[k] < 0) {
                return std::nullopt;
            }
        }
        const unsigned bits =
            (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pad < 2) {
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
        }
        if (pad < 1) {
            out.push_back(static_cast<std::uint8_t>(bits));
        }
    }
    return out;
}

CallRouter::CallRouter(AppHandle app, CommandHandler handler)
    : m_app(std::move(app)), m_handler(std::move(handler)) {}

void CallRouter::route(const IncomingCall& call, Responder responder) const {
    // Strict parse: a lone surrogate escape or any other malformed text is one rejection, never an exception.
    const json message = json::parse(call.text, nullptr, false);
    const std::string* kind = message.is_object() ? string_member(message, "kind") : nullptr;
    if (!kind) {
        responder.reject(kInvalidPayloadText);
        return;
    }
    const std::string* key = string_member(message, "key");
    // All of these must hold: the committed page is app content, the message carries a key as
    // text, and that key equals the one given to this view.
    const bool trusted = call.app_content && key && same_key(*key, call.expected_key);

    if (*kind == "invoke") {
        route_invoke(message, call, trusted, std::move(responder));
        return;
    }
    if (*kind == "listen" || *kind == "unlisten") {
        const std::string* event = string_member(message, "event");
        if (!event || !is_valid_event_name(*event)) {
            responder.reject(kInvalidPayloadText);
            return;
        }
        // Event subscriptions do not go through the capability table; the trust decision alone
        // admits them.
        if (!trusted) {
            responder.reject("Command plugin:event|" + *kind + " not allowed by ACL");
            return;
        }
        if (*kind == "listen") {
            m_app.events().listen(call.webview_label, *event);
        } else {
            m_app.events().unlisten(call.webview_label, *event);
        }
        responder.resolve(json(nullptr));
        return;
    }
    responder.reject(kInvalidPayloadText);
}

// Reads the body first, checks permission second and runs the command last, so a badly shaped body
// is reported as an invalid payload even where the command would have been refused.
void CallRouter::route_invoke(const json& message, const IncomingCall& call, bool trusted,
                              Responder responder) const {
    const std::string* name = string_member(message, "cmd");
    if (!name) {
        responder.reject(kInvalidPayloadText);
        return;
    }
    CommandRequest request;
    request.name = *name;
    request.webview_label = call.webview_label;
    request.app = m_app;
    // A "bytes" member wins over "args" when both are present. With neither, request.args stays
    // the empty object it starts as.
    if (auto bytes = message.find("bytes"); bytes != message.end()) {
        auto decoded = bytes->is_string() ? decode_base64(bytes->get<std::string>()) : std::nullopt;
        auto headers = message.find("headers");
        if (!decoded || (headers != message.end() && !headers->is_object())) {
            responder.reject(kInvalidPayloadText);
            return;
        }
        RawBody body{std::move(*decoded), {}};
        if (headers != message.end()) {
            for (const auto& [header, value] : headers->items()) {
                if (!value.is_string()) {
                    responder.reject(kInvalidPayloadText);
                    return;
                }
                body.headers.emplace(header, value.get<std::string>());
            }
        }
        request.args = std::move(body);
    } else if (auto args = message.find("args"); args != message.end()) {
        request.args = *args;
    }

    // Every window here has one web view with the window's label.
    if (auto allowed = check_capability(m_app.context().capabilities, request.name, call.webview_label,
                                        call.webview_label, trusted);
        !allowed) {
        responder.reject(allowed.error());
        return;
    }
    // Refusals up to here use the local responder. From now on the request owns it, and a handler
    // may move it out to answer later.
    request.responder = std::move(responder);

    if (is_plugin_command(request.name)) {
        const PluginHandler* plugin = m_app.core().plugins.find(request.name);
        if (!plugin) {
            request.responder.reject("Command " + request.name + " not found");
            return;
        }
        guarded(request, [&] { (*plugin)(request); });
        return;
    }
    bool handled = false;
    // When the handler throws, handled stays false, but guarded has already rejected and emptied
    // the responder, so the check below sends no second answer. An unset m_handler counts as an
    // unknown name.
    guarded(request, [&] { handled = m_handler && m_handler(request); });
    if (!handled && request.responder) {
        request.responder.reject("Command " + request.name + " not found");
    }
}

} // namespace vv::fw
