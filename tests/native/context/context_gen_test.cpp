// The generator's checks of its build-time inputs.
#include "app_config.hpp"
#include "assets.hpp"
#include "service_url.hpp"
#include "updater_key.hpp"
#include "window_config.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ServiceUrl, ReleaseNamesTheHttpsHostAloneAndTestBuildsMayUseTheLoopbackStandIn) {
    struct Case {
        std::string url;
        bool test_build;
        std::optional<std::string> origin; // none: refused
    };
    // base keeps the whole URL, while the origin of the https host loses its port: :8443 stays in
    // base only. The loopback address keeps its port, and is accepted over plain http in test
    // builds only and by number, not as localhost. A path, even a lone slash, or a user name is
    // refused.
    for (const auto& c : std::vector<Case>{
             {"https://chat.kelvadore.ai", false, "https://chat.kelvadore.ai"},
             {"https://chat.kelvadore.ai:8443", false, "https://chat.kelvadore.ai"},
             {"https://chat.kelvadore.ai", true, "https://chat.kelvadore.ai"},
             {"http://127.0.0.1:37519", true, "http://127.0.0.1:37519"},
             {"http://127.0.0.1:37519", false, std::nullopt},
             {"http://chat.kelvadore.ai", true, std::nullopt},
             {"http://localhost:37519", true, std::nullopt},
             {"https://chat.kelvadore.ai/", false, std::nullopt},
             {"https://chat.kelvadore.ai/api", false, std::nullopt},
             {"https://user@chat.kelvadore.ai", false, std::nullopt},
             {"", false, std::nullopt},
         }) {
        SCOPED_TRACE(c.url + (c.test_build ? " (test build)" : ""));
        if (c.origin) {
            const auto parsed = vvgen::parse_service_url(c.url, c.test_build);
            EXPECT_EQ(parsed.origin, *c.origin);
            EXPECT_EQ(parsed.base, c.url);
        } else {
            EXPECT_THROW(vvgen::parse_service_url(c.url, c.test_build), std::runtime_error);
        }
    }
}

TEST(UpdaterKey, OnlyAMinisignPublicKeyFileIsAcceptedAndOnlyTestBuildsMayGoWithout) {
    // Base64 of a real minisign public-key file (its private key was thrown away).
    const std::string key = "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNTMwRjk4MzQ1REUwNjlGMwpSV1R6"
                            "YWVCZE5KZ1BVMFRFY2JMZW0xSzVm"
                            "N1EzNHNXYlorV0dCV0QvOWlnTUt2TmFtYk1ndTlURgo=";
    // The literal is joined from pieces, so its length is checked before it serves as the good key
    // and as the source of the cut one.
    EXPECT_EQ(key.size(), 152u);
    EXPECT_NO_THROW(vvgen::check_updater_pubkey(key, false));
    EXPECT_NO_THROW(vvgen::check_updater_pubkey("", true));
    struct Case {
        const char* name;
        std::string key;
    };
    // The same empty key passed above with the test-build flag set. The cut key keeps 100
    // characters, a multiple of four, so it is still well-formed Base64 and has to be refused for
    // what it holds.
    for (const auto& c : std::vector<Case>{
             {"empty in a release", ""},
             {"not Base64", "not base64!"},
             {"no comment line",
              "UldUemFlQmROSmdQVTBURWNiTGVtMUs1ZjdRMzRzV2JaK1dHQldELzlpZ01Ldk5hbWJNZ3U5VEYK"},
             // "untrusted comment: x\nAAAA\n": the key line is too short to be a key.
             {"short key", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKQUFBQQo="},
             {"cut", key.substr(0, 100)},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(vvgen::check_updater_pubkey(c.key, false), std::runtime_error);
    }
}

TEST(InlineScripts, OnlyScriptElementsWithoutSrcAreHashed) {
    struct Case {
        std::string html;
        std::vector<std::string> scripts;
    };
    // Tag names match in either case, data-src is not src, and the > inside the quoted title does
    // not end the tag. An unquoted src counts as well. A script that is never closed yields
    // nothing.
    for (const auto& c : std::vector<Case>{
             {R"(<script type="module" src="/a.js"></script>)", {}},
             {"<script>one()</script><SCRIPT>two()</SCRIPT>", {"one()", "two()"}},
             {R"(<script data-src="x" title='a > b'>three()</script>)", {"three()"}},
             {R"(<script src=/a.js></script><script>four()</script>)", {"four()"}},
             {"<scripts>not a script</scripts>", {}},
             {"<script>unclosed()", {}},
             {"<p>no scripts</p>", {}},
         }) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(vvgen::inline_scripts(c.html), c.scripts);
    }
}

TEST(WindowConfig, EveryKeyMustBePresentKnownAndOfItsType) {
    const auto config = vvgen::read_json_file(std::string(VV_CONFIG_DIR) + "/app.json");
    const auto window = config.at("app").at("windows").at(0);
    // The unchanged window passes, so a throw below can be put down to the one key that was
    // altered.
    EXPECT_NO_THROW(vvgen::window_config_source(window, "w"));
    struct Case {
        const char* name;
        const char* key;
        nlohmann::ordered_json value; // null with `remove` set: the key is left out
        bool remove;
    };
    // A key has to be written out even when it sets nothing, as the userAgent case shows. Sizes
    // must be whole numbers, so both "1100" and 720.5 are refused, and 0 does not pass for false.
    for (const auto& c : std::vector<Case>{
             {"missing key", "shadow", nullptr, true},
             {"missing unset key", "userAgent", nullptr, true},
             {"unknown key", "titlebar", true, false},
             {"text for a size", "width", "1100", false},
             {"fraction for a size", "minWidth", 720.5, false},
             {"number for a flag", "decorations", 0, false},
             {"null for a required text", "label", nullptr, false},
         }) {
        SCOPED_TRACE(c.name);
        // Each case alters its own copy, so the changes do not add up.
        auto changed = window;
        if (c.remove) {
            changed.erase(c.key);
        } else {
            changed[c.key] = c.value;
        }
        EXPECT_THROW(vvgen::window_config_source(changed, "w"), std::runtime_error);
    }
}

TEST(CspText, DirectivesAndSourcesAreJoinedAsThePolicyIsWritten) {
    const auto directives =
        nlohmann::ordered_json::parse(R"([["default-src", ["'self'"]], ["img-src", ["'self'", "data:"]]])");
    // Sources are joined by spaces and directives by a semicolon and a space, in the order given,
    // with nothing after the last one.
    EXPECT_EQ(vvgen::csp_text(directives), "default-src 'self'; img-src 'self' data:");
}

} // namespace
