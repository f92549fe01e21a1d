/*
 * Four judgements about addresses are checked against fixed tables: whether one belongs to the
 * app's origin, what a navigation to it leads to, whether a main-frame document is shown or
 * downloaded, and whether it may be opened outside. The first three compare with the same origin
 * constant. Read together they show that one address can pass one stage and be handled differently
 * at the next.
 */
#include "framework/navigation_policy.hpp"
#include "framework/opener.hpp"
#include "framework/uri.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char* kOrigin = "vadivari://localhost";

TEST(AppOrigin, OnlyTheAppsOwnSchemeHostAndPort) {
    struct Case {
        const char* uri;
        bool app;
    };
    // Scheme and host compare without case, and path, query and fragment do not matter. A port, a
    // user name or a longer host name such as "localhost.evil.com" makes it another origin, which
    // a plain prefix comparison would miss. A blob address is not the same origin here, even
    // though it contains the app's.
    const Case cases[] = {
        {"vadivari://localhost/index.html", true},
        {"vadivari://localhost/", true},
        {"vadivari://localhost", true},
        {"VADIVARI://LOCALHOST/x", true},
        {"vadivari://localhost/a?b#c", true},
        {"vadivari://localhost:8080/", false},
        {"vadivari://evil/", false},
        {"vadivari://localhost.evil.com/", false},
        {"vadivari://user@localhost/", false},
        {"http://localhost/", false},
        {"blob:vadivari://localhost/2f1c", false},
        {"about:blank", false},
        {"data:text/html,<p>", false},
        {"", false},
        {"not a uri", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vv::fw::is_same_origin(c.uri, kOrigin), c.app) << c.uri;
    }
}

TEST(NavigationPolicy, TheMainWindowNeverLeavesTheAppOrigin) {
    using vv::fw::Navigation;
    struct Case {
        const char* uri;
        Navigation verdict;
    };
    // App pages, blob and data addresses stay inside, while web, mail and telephone addresses go
    // to the system. Of the about pages just "blank" and "srcdoc" are allowed. The deep-link
    // scheme is refused as a navigation, as is an empty address.
    const Case cases[] = {
        {"vadivari://localhost/index.html", Navigation::allow},
        {"vadivari://localhost/settings#x", Navigation::allow},
        {"about:blank", Navigation::allow},
        {"about:srcdoc", Navigation::allow},
        {"blob:vadivari://localhost/2f1c", Navigation::allow},
        {"data:text/html,hello", Navigation::allow},
        {"https://example.com/", Navigation::open_external},
        {"HTTP://example.com/", Navigation::open_external},
        {"mailto:ana@example.com", Navigation::open_external},
        {"tel:+351210000000", Navigation::open_external},
        {"file:///etc/passwd", Navigation::refuse},
        {"vadivari://evil/index.html", Navigation::refuse},
        {"ftp://example.com/", Navigation::refuse},
        {"kelvadore://auth?code=1", Navigation::refuse},
        {"about:config", Navigation::refuse},
        {"javascript:alert(1)", Navigation::refuse},
        {"", Navigation::refuse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vv::fw::judge_navigation(c.uri, kOrigin), c.verdict) << c.uri;
    }
}

TEST(NavigationPolicy, MainFrameDocumentsOffTheAppOriginBecomeDownloads) {
    using vv::fw::MainFrameResponse;
    EXPECT_EQ(vv::fw::judge_main_frame_response("vadivari://localhost/index.html", kOrigin),
              MainFrameResponse::show);
    // Blob and data addresses are allowed as navigations above, but as main-frame documents they
    // are downloaded and so do not replace the app's page.
    EXPECT_EQ(vv::fw::judge_main_frame_response("blob:vadivari://localhost/2f1c", kOrigin),
              MainFrameResponse::download);
    EXPECT_EQ(vv::fw::judge_main_frame_response("data:text/html,x", kOrigin), MainFrameResponse::download);
}

TEST(Opener, OnlyFourSchemesAfterParsing) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is judged after parsing, so capitals are accepted, while text that starts like a
    // command option or has a space in the scheme is refused.
    const Case cases[] = {
        {"https://example.com/a?b=c", true},
        {"http://example.com", true},
        {"MAILTO:ana@example.com", true},
        {"tel:+351", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,x", false},
        {"-e https://x", false},
        {"https ://x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vv::fw::is_openable_url(c.url), c.openable) << c.url;
    }
    // A refused address comes back as an error that quotes it in full.
    EXPECT_EQ(vv::fw::open_with_system("file:///etc/passwd").error(),
              "Not allowed to open url file:///etc/passwd");
}

} // namespace
