/*
 * Checks the rules for outgoing requests and the way a download is reported. The URL and header
 * checks are called directly, without a network. The transfers go to a loopback server with canned
 * answers, which shows what was really sent and can cut off, oversize or stall a reply. An HTTP
 * error status counts as an answer, while a broken transfer is a failure.
 */
#include "framework/http_fetch.hpp"
#include "loopback_server.hpp"

#include <gtest/gtest.h>

namespace {

using vv::testing::CannedAnswer;
using vv::testing::LoopbackServer;

TEST(HttpFetch, OnlyHttpsOrLoopbackHttpInTestBuilds) {
    // The two flags are the expected results for a release build and for a test build.
    struct Case {
        const char* url;
        bool release;
        bool test;
    };
    const Case cases[] = {
        {"https://chat.kelvadore.ai/descargas/desktop/latest.json", true, true},
        {"HTTPS://chat.kelvadore.ai/x", true, true},
        {"http://chat.kelvadore.ai/x", false, false},
        {"http://127.0.0.1:37519/x", false, true},
        {"http://localhost:8080/x", false, true},
        {"http://[::1]:8080/x", false, true},
        {"http://127.0.0.1.evil.test/x", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://chat.kelvadore.ai/x", false, false},
        {"https:///no-host", false, false},
        {"not a url", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(vv::fw::check_fetch_url(c.url, true).ok(), c.release);
        EXPECT_EQ(vv::fw::check_fetch_url(c.url, false).ok(), c.test);
    }
}

TEST(HttpFetch, HeadersMustBeTokensAndSingleLines) {
    EXPECT_TRUE(vv::fw::is_valid_header("x-vorn-client", "vadivari-desktop/0.5.8 (linux)"));
    EXPECT_FALSE(vv::fw::is_valid_header("", "v"));
    EXPECT_FALSE(vv::fw::is_valid_header("x client", "v"));
    EXPECT_FALSE(vv::fw::is_valid_header("x:client", "v"));
    // The line break would end this header and start a second one of the value's choosing.
    EXPECT_FALSE(vv::fw::is_valid_header("x-client", "v\r\nauthorization: Bearer t"));
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and look valid.
    EXPECT_FALSE(vv::fw::is_valid_header("x-client", std::string("v\0w", 3)));
}

TEST(HttpFetch, SendsTheHeadersAndReportsTheBody) {
    LoopbackServer server;
    const std::string body(200000, 'p');
    server.answer("/pkg", {200, body});
    std::optional<std::uint64_t> announced;
    std::size_t chunks = 0;
    vv::fw::HttpProgress progress;
    progress.started = [&](std::optional<std::uint64_t> length) {
        announced = length;
    };
    // Each call brings the size of one piece, not a running total, so the sum must equal the
    // body's 200000 bytes.
    progress.chunk = [&](std::size_t n) {
        chunks += n;
    };
    auto answer = vv::fw::http_get({server.url("/pkg"),
                                    {{"x-vorn-client", "vadivari-desktop/0.5.8 (linux)"}},
                                    std::chrono::seconds(20),
                                    false,
                                    1 << 20},
                                   progress);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body.size(), body.size());
    EXPECT_EQ(announced, body.size());
    EXPECT_EQ(chunks, body.size());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("x-vorn-client: vadivari-desktop/0.5.8 (linux)"), std::string::npos);
}

TEST(HttpFetch, CutTooLargeAndStalledTransfersFail) {
    LoopbackServer server;
    // Announces 1000 bytes and sends 4, so the client sees the connection close too early.
    server.answer("/cut", {200, "half", "application/octet-stream", 1000});
    server.answer("/big", {200, std::string(5000, 'b')});
    CannedAnswer hang;
    hang.hang = true;
    server.answer("/hang", hang);
    server.answer("/missing", {404, "{}"});

    bool progressed = false;
    vv::fw::HttpProgress progress;
    progress.chunk = [&](std::size_t) {
        progressed = true;
    };
    EXPECT_FALSE(vv::fw::http_get({server.url("/cut"), {}, std::chrono::seconds(20), false, 1 << 20}));
    // The body of 5000 bytes passes the limit of 4096; the cut transfer above has a limit of 1
    // MiB, so size is not what fails it.
    auto big = vv::fw::http_get({server.url("/big"), {}, std::chrono::seconds(20), false, 4096});
    ASSERT_FALSE(big);
    EXPECT_NE(big.error().find("larger than expected"), std::string::npos);
    // The short time-out is what ends this one, as the server never replies.
    EXPECT_FALSE(vv::fw::http_get({server.url("/hang"), {}, std::chrono::milliseconds(300), false, 4096}));
    // A failed status is an answer, and no progress of a download.
    auto missing =
        vv::fw::http_get({server.url("/missing"), {}, std::chrono::seconds(20), false, 4096}, progress);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_FALSE(progressed);
    // Release builds fetch nothing over plain http.
    EXPECT_FALSE(vv::fw::http_get({server.url("/big"), {}, std::chrono::seconds(20), true, 1 << 20}));
    // The path has no canned answer, but the 404 it would get is a success here; the failure
    // therefore comes from the space in the header's name.
    EXPECT_FALSE(vv::fw::http_get({server.url("/x"), {{"bad header", "v"}}, std::nullopt, false, 4096}));
}

} // namespace
