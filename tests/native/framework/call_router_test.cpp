/*
 * Sends raw message texts through the router as a page would and compares the exact envelope that
 * comes back. A message passes the check of its form, then the check of who may call, then the
 * search for the command, and each stage has its own error text. A small handler stands for the
 * application, and one plugin command is registered beside it. The last tests take the responder
 * and the base64 decoder alone.
 */
#include "fake_host.hpp"
#include "framework/call_router.hpp"
#include "framework/event_registry.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using vv::json;
using vv::fw::CommandRequest;
using vv::fw::IncomingCall;
using vv::fw::Responder;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

vv::AppContext context_with_rows() {
    vv::AppContext context;
    context.app_origin = "vadivari://localhost";
    // Both rows allow the command from "main", but the fixture registers only ping. That leaves
    // ghost allowed yet not offered, which tells "not found" from "not allowed".
    context.capabilities.rows.push_back({"plugin:test|ping", {"main"}, {}, true, std::nullopt});
    context.capabilities.rows.push_back({"plugin:test|ghost", {"main"}, {}, true, std::nullopt});
    return context;
}

// The application's handler for these tests.
bool handler(CommandRequest& request) {
    if (request.name == "echo") {
        // A message with "bytes" arrives as a raw body with headers, any other as JSON; echo
        // answers both so that the tests can see which one came.
        if (auto* body = std::get_if<vv::fw::RawBody>(&request.args)) {
            request.responder.resolve(json{{"bytes", std::string(body->bytes.begin(), body->bytes.end())},
                                           {"headers", body->headers}});
        } else {
            request.responder.resolve(std::get<json>(request.args));
        }
        return true;
    }
    if (request.name == "fail") {
        request.responder.reject("falhou");
        return true;
    }
    if (request.name == "boom") {
        // Leaves without settling the responder; the router must turn the exception's text into
        // the rejection.
        throw std::runtime_error("rebentou");
    }
    if (request.name == "who") {
        request.responder.resolve(json(request.webview_label));
        return true;
    }
    // False means the name is unknown, and the router then answers "Command ... not found". A true
    // return promises that the handler has dealt with the request.
    return false;
}

struct Fixture {
    // Declared before the router, which is built from fake.app.
    vv::testing::FakeApp fake{context_with_rows()};
    vv::fw::CallRouter router{fake.app, handler};

    Fixture() {
        (void)fake.core->plugins.add(
            "plugin:test|ping", [](CommandRequest& request) { request.responder.resolve(json("pong")); });
    }

    // The envelope the page receives.
    std::string send(const std::string& text, bool app_content = true, const std::string& label = "main") {
        std::string envelope;
        int answers = 0;
        // The callback writes to locals of send, so the answer has to come before send returns.
        // The handlers used here all answer in place.
        router.route(IncomingCall{text, label, app_content, kKey}, Responder([&](std::string e) {
                         envelope = std::move(e);
                         ++answers;
                     }));
        // Catches a call left without an answer as well as one answered twice.
        EXPECT_EQ(answers, 1) << text;
        return envelope;
    }
};

// Pastes text without escaping, so that broken messages can be built too. rest brings its own
// leading comma: with "" the message ends right after cmd and has no args at all.
std::string invoke(const std::string& cmd, const std::string& rest = R"(,"args":{})",
                   const std::string& key = kKey) {
    return R"({"key":")" + key + R"(","kind":"invoke","cmd":")" + cmd + "\"" + rest + "}";
}

struct Case {
    const char* what;
    std::string message;
    bool app_content;
    std::string label;
    std::string envelope;
};

TEST(CallRouter, EveryMessageGetsExactlyOneEnvelope) {
    const std::string acl = R"({"ok":false,"error":"Command echo not allowed by ACL"})";
    const std::string invalid = R"({"ok":false,"error":"invalid IPC payload"})";
    // The malformed messages with key "k" get the payload error, not the ACL one, so the form is
    // checked before the key. A plugin without a row gets the ACL error though nobody offers it,
    // so the permission comes before the search. Commands of the application need no row: "who"
    // answers even for "work-7".
    const std::vector<Case> cases = {
        {"value", invoke("echo", R"(,"args":{"a":1})"), true, "main", R"({"ok":true,"value":{"a":1}})"},
        {"no args is an empty object", invoke("echo", ""), true, "main", R"({"ok":true,"value":{}})"},
        {"plain string rejection", invoke("fail"), true, "main", R"({"ok":false,"error":"falhou"})"},
        {"a throwing body rejects with its text", invoke("boom"), true, "main",
         R"({"ok":false,"error":"rebentou"})"},
        {"unknown name", invoke("nope"), true, "main", R"({"ok":false,"error":"Command nope not found"})"},
        {"name with a blank is unknown", invoke("echo "), true, "main",
         R"({"ok":false,"error":"Command echo  not found"})"},
        // Malformed messages.
        {"lone surrogate", invoke("echo", R"(,"args":{"s":"\ud800"})"), true, "main", invalid},
        {"not JSON", "hello", true, "main", invalid},
        {"empty", "", true, "main", invalid},
        {"not an object", "[1,2]", true, "main", invalid},
        {"no kind", R"({"key":"k","cmd":"echo"})", true, "main", invalid},
        {"unknown kind", R"({"key":"k","kind":"poke"})", true, "main", invalid},
        {"cmd not a string", R"({"key":"k","kind":"invoke","cmd":5})", true, "main", invalid},
        {"bad base64", invoke("echo", R"(,"bytes":"a=b")"), true, "main", invalid},
        {"headers not strings", invoke("echo", R"(,"bytes":"aGk=","headers":{"x":1})"), true, "main",
         invalid},
        // Who may call.
        {"page not on the app origin", invoke("echo"), false, "main", acl},
        {"frame without the view's key", invoke("echo", R"(,"args":{})", "ffffffffffffffffffffffffffffffff"),
         true, "main", acl},
        {"no key at all", R"({"kind":"invoke","cmd":"echo","args":{}})", true, "main", acl},
        {"granted plugin", invoke("plugin:test|ping"), true, "main", R"({"ok":true,"value":"pong"})"},
        {"plugin from another window", invoke("plugin:test|ping"), true, "work-1",
         R"({"ok":false,"error":"Command plugin:test|ping not allowed by ACL"})"},
        {"plugin from remote content", invoke("plugin:test|ping"), false, "main",
         R"({"ok":false,"error":"Command plugin:test|ping not allowed by ACL"})"},
        {"plugin without a row", invoke("plugin:test|other"), true, "main",
         R"({"ok":false,"error":"Command plugin:test|other not allowed by ACL"})"},
        {"granted plugin nobody offers", invoke("plugin:test|ghost"), true, "main",
         R"({"ok":false,"error":"Command plugin:test|ghost not found"})"},
        {"bytes payload with headers", invoke("echo", R"(,"bytes":"aGk=","headers":{"path":"x.txt"})"), true,
         "main", R"({"ok":true,"value":{"bytes":"hi","headers":{"path":"x.txt"}}})"},
        {"caller's label", invoke("who"), true, "work-7", R"({"ok":true,"value":"work-7"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so no case sees state left by another.
        Fixture f;
        EXPECT_EQ(f.send(c.message, c.app_content, c.label), c.envelope);
    }
}

TEST(CallRouter, ListeningIsForTheViewsOwnBridgeOnly) {
    Fixture f;
    const std::string listen =
        std::string(R"({"key":")") + kKey + R"(","kind":"listen","event":"deep-link://new-url"})";
    EXPECT_EQ(f.send(listen), R"({"ok":true,"value":null})");
    EXPECT_TRUE(f.fake.app.events().listening("main", "deep-link://new-url"));

    // The same text and key as before, but from a page off the app's origin. The refusal names the
    // plugin command for listening, although the message was of kind "listen".
    EXPECT_EQ(f.send(listen, false, "other"),
              R"({"ok":false,"error":"Command plugin:event|listen not allowed by ACL"})");
    // A refused request must not leave a registration behind, or the page would receive events all
    // the same.
    EXPECT_FALSE(f.fake.app.events().listening("other", "deep-link://new-url"));

    // The blank makes the event name invalid, which is a fault of form and so gets the payload
    // error.
    EXPECT_EQ(f.send(std::string(R"({"key":")") + kKey + R"(","kind":"listen","event":"bad name"})"),
              R"({"ok":false,"error":"invalid IPC payload"})");

    EXPECT_EQ(
        f.send(std::string(R"({"key":")") + kKey + R"(","kind":"unlisten","event":"deep-link://new-url"})"),
        R"({"ok":true,"value":null})");
    EXPECT_FALSE(f.fake.app.events().listening("main", "deep-link://new-url"));
}

TEST(Responder, SettlesOnceAndRejectsWhenDropped) {
    std::vector<std::string> seen;
    {
        Responder first([&](std::string e) { seen.push_back(std::move(e)); });
        first.resolve(json(nullptr));
        // Comes after the answer and must vanish: a second envelope would make seen longer than
        // two.
        first.reject("late");
        EXPECT_TRUE(first.settled());
        Responder forgotten([&](std::string e) { seen.push_back(std::move(e)); });
        // A body that moved the responder on and lost it: the page still gets one answer.
        Responder moved = std::move(forgotten);
    }
    // One answer from first and one from moved, sent as it is destroyed unsettled. The emptied
    // forgotten must stay silent, or there would be three.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], R"({"ok":true,"value":null})");
    EXPECT_EQ(seen[1], std::string(R"({"ok":false,"error":")") + vv::fw::kDroppedReplyText + "\"}");
}

TEST(Responder, InvalidUtf8InAValueIsReplacedNotThrown) {
    std::string envelope;
    Responder r([&](std::string e) { envelope = std::move(e); });
    // The literal is split because "\xffb" would be read as one longer hex escape. The byte FF can
    // never occur in UTF-8, and writing it out as JSON unchanged would fail.
    r.resolve(json(std::string("a\xff"
                               "b")));
    EXPECT_EQ(envelope, "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD"
                        "b\"}");
}

TEST(Base64, StrictDecoding) {
    struct B64 {
        const char* text;
        std::optional<std::string> bytes;
    };
    // In "aGk=" the letters stand for 26, 6 and 36, or 011010 000110 100100: the first sixteen
    // bits are "hi" and two are left over. Refused are a length that is not a multiple of four,
    // three padding signs, padding before the end and a foreign character.
    const std::vector<B64> cases = {
        {"", std::string()},        {"aGk=", std::string("hi")}, {"aGkh", std::string("hi!")},
        {"aA==", std::string("h")}, {"aGk", std::nullopt},       {"a===", std::nullopt},
        {"aG=k", std::nullopt},     {"aGk*", std::nullopt},      {"aA==aA==", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = vv::fw::decode_base64(c.text);
        // Must stop the test on a mismatch, because *c.bytes below is read only on the strength of
        // decoded having a value.
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
        if (decoded) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes);
        }
    }
}

} // namespace
