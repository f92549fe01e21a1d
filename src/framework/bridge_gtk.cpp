// The page-to-native bridge of app windows: the injected page script, the script message handler with reply,
// and native-to-page delivery and evaluation.
#include "framework/host_gtk.hpp"
#include "framework/reply_handoff.hpp"

#include <chrono>
#include <cstdio>

namespace vv::fw {

// Generated at build time from bridge.js.
extern const char kBridgeScript[];

namespace {

constexpr const char* kHandlerName = "vadivari";

// How long the main thread waits for the answer of a call that starts on the delivery thread at once. A quick
// in-place command is answered well within it; whatever takes longer is answered through the main loop.
constexpr std::chrono::microseconds kQuickAnswer{100};

// The page's pending reply, when it is answered later on the main thread. Filled in only then, on the main
// thread, before the message handler returns and so before any later answer runs there.
struct PendingReply {
    GtkHost* host;
    WebKitScriptMessageReply* reply = nullptr;
    GObjectPtr<JSCContext> js;

    explicit PendingReply(GtkHost* h) : host(h) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        // Dropped off the main thread only when the loop is gone and the process ends; then leave it.
        if (reply && host->on_main_thread()) {
            webkit_script_message_reply_unref(reply);
        }
    }

    void keep(WebKitScriptMessageReply* r, JSCContext* c) {
        reply = webkit_script_message_reply_ref(r);
        js = GObjectPtr<JSCContext>::share(c);
    }
};

void return_envelope(WebKitScriptMessageReply* reply, JSCContext* js, const std::string& envelope) {
    auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(js, envelope.c_str()));
    webkit_script_message_reply_return_value(reply, value.get());
}

Responder::Sink reply_sink(std::shared_ptr<PendingReply> pending, std::shared_ptr<ReplyHandoff> handoff) {
    return [pending = std::move(pending), handoff = std::move(handoff)](std::string envelope) {
        if (handoff->offer(envelope)) {
            return; // the message handler is still waiting and answers it
        }
        GtkHost* target = pending->host;
        auto answer = [pending, envelope = std::move(envelope)] {
            if (pending->reply) {
                return_envelope(pending->reply, pending->js.get(), envelope);
            }
        };
        if (target->on_main_thread()) {
            answer();
        } else {
            target->post(std::move(answer));
        }
    };
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    std::string text;
    if (jsc_value_is_string(value)) {
        GCharPtr chars(jsc_value_to_string(value));
        text = chars ? chars.get() : "";
    }
    auto pending = std::make_shared<PendingReply>(w->host);
    auto handoff = std::make_shared<ReplyHandoff>();
    const bool at_once = w->host->receive_call(*w, std::move(text), Responder(reply_sink(pending, handoff)),
                                               [handoff] { handoff->job_done(); });
    JSCContext* js = jsc_value_get_context(value);
    if (auto envelope = handoff->wait(at_once ? kQuickAnswer : std::chrono::microseconds(0))) {
        return_envelope(reply, js, *envelope);
    } else {
        pending->keep(reply, js);
    }
    return TRUE;
}

struct Evaluation {
    EvalCallback done;
};

void on_evaluated(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
    GError* raw_failure = nullptr;
    auto value = GObjectPtr<JSCValue>::adopt(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &raw_failure));
    GErrorPtr failure(raw_failure);
    if (failure && g_error_matches(failure.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return; // the window went away first: the callback is dropped uncalled
    }
    if (!evaluation->done) {
        return;
    }
    std::string text = "null";
    if (value && !jsc_value_is_undefined(value.get())) {
        GCharPtr json_text(jsc_value_to_json(value.get(), 0));
        if (json_text) {
            text = json_text.get();
        }
    }
    evaluation->done(std::move(text));
}

} // namespace

void install_bridge(NativeWindow& window, WebKitUserContentManager* content) {
    const std::string config = dump_json(json{{"handler", kHandlerName}, {"key", window.bridge_key}});
    const std::string source = std::string(kBridgeScript) + "(" + config + ");";
    auto script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // Lifetime: the content manager belongs to the view, which goes with the window record's GTK objects.
    g_signal_connect(content, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                     G_CALLBACK(on_message), &window);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
}

Status GtkHost::evaluate(const std::string& label, const std::string& script, EvalCallback done) {
    NativeWindow* window = find(label);
    if (!window) {
        return error("window not found: " + label);
    }
    auto* evaluation = new Evaluation{std::move(done)};
    webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, window->evaluations.get(), on_evaluated,
                                        evaluation);
    return ok();
}

void GtkHost::deliver(const std::string& label, const std::string& message_json) {
    NativeWindow* window = find(label);
    if (!window || window->bridge_key.empty()) {
        return;
    }
    const std::string script =
        "window.__VADIVARI_NATIVE__&&window.__VADIVARI_NATIVE__.__dispatch(" + message_json + ");undefined";
    webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, window->evaluations.get(), nullptr, nullptr);
}

} // namespace vv::fw
