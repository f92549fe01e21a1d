#include "framework/opener.hpp"
#include "service_call.hpp"

#include <gtest/gtest.h>

namespace {

using vv::json;

TEST(OpenerCommands, OnlyWebMailAndPhoneLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://chat.kelvadore.ai/ajuda", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/x", true},
        {"mailto:ajuda@example.org?subject=Ol%C3%A1", true},
        {"tel:+351210000000", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>x</script>", false},
        {"kelvadore://auth?code=x", false},
        {"vadivari://localhost/index.html", false},
        {"ftp://example.org/x", false},
        {"http:no-host", false},
        {"https:///path-only", false},
        {"/relative/path", false},
        {"example.org", false},
        {" https://example.org", false},
        {"https://exa mple.org", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(vv::fw::is_openable_url(c.url), c.openable);
    }
}

TEST(OpenerCommands, OpenUrlHandsOnlyAdmittedUrlsToTheSystem) {
    vv::testing::FakeApp fake;
    std::vector<std::string> opened;
    vv::fw::OpenerService service([&](const std::string& url) {
        opened.push_back(url);
        return url == "https://example.org/falha" ? vv::Status(vv::error("xdg-open failed")) : vv::ok();
    });
    vv::testing::ServiceCaller caller(fake, service);
    EXPECT_TRUE(caller.call("plugin:opener|open_url", json{{"url", "https://example.org/a b"}}).ok);
    EXPECT_EQ(caller.call("plugin:opener|open_url", json{{"url", "file:///etc/passwd"}}).error,
              "Not allowed to open url file:///etc/passwd");
    EXPECT_EQ(caller.call("plugin:opener|open_url", json{{"url", "https://example.org/falha"}}).error,
              "xdg-open failed");
    // A program named by the page never runs.
    auto with =
        caller.call("plugin:opener|open_url", json{{"url", "https://example.org"}, {"with", "/bin/sh"}});
    EXPECT_FALSE(with.ok);
    EXPECT_FALSE(caller.call("plugin:opener|open_url", json{{"url", 5}}).ok);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b", "https://example.org/falha"}));

    EXPECT_EQ(
        caller.call("plugin:opener|reveal_item_in_dir", json{{"paths", {"/home/u/Downloads/a.pdf"}}}).error,
        "Not allowed to reveal path /home/u/Downloads/a.pdf");
    EXPECT_EQ(opened.size(), 2u);
}

} // namespace
