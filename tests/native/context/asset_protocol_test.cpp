/*
 * Checks how a request path becomes an asset answer: the path is normalised to a key, a few keys
 * derived from it are tried in order, and the page shell answers when none exists. The fixture
 * compresses a small set of files, points a context at them and makes the protocol on the first
 * get, collecting the lines logged for misses. The last group calls the helpers directly: key
 * normalising, escape decoding, the choice of media type and the insertion of script hashes into a
 * policy.
 */
#include "brotli_test_support.hpp"
#include "context/asset_protocol.hpp"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using vv::fw::AssetResponse;

constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' blob:; font-src 'self' data:";
const std::string kShell = "<!doctype html><title>shell</title>";

// A small asset set built in the test: each file's body names itself, so an answer shows which key served it.
class AssetProtocolTest : public ::testing::Test {
protected:
    AssetProtocolTest() {
        add("/index.html", kShell);
        add("/about.html", "about page");
        add("/docs/index.html", "docs page");
        add("/guide", "guide without extension");
        add("/guide.html", "guide page");
        add("/assets/app-1.js", "console.log('app')");
        add("/assets/app-1.css", "body{margin:0}");
        // The length is spelled out because the content has zero bytes, and a plain literal would
        // end at the first one.
        add("/assets/KaTeX_Main-Regular-B22Nviop.woff2", std::string("wOF2\0\1\0\0font", 12));
        add("/assets/ol\xC3\xA1.txt", "accented name");
        build();
    }

    void add(const std::string& key, const std::string& content) { m_files[key] = content; }

    // Files recorded by add reach the context only when this runs. It clears first so that it can
    // run again, but a protocol that get has already made is not made anew.
    void build() {
        m_blobs.clear();
        m_table.clear();
        for (const auto& [key, content] : m_files) {
            m_blobs.push_back(vv::testing::brotli(content));
        }
        std::size_t i = 0;
        for (const auto& [key, content] : m_files) {
            m_table.push_back({key, m_blobs[i++]});
        }
        context.csp = kPolicy;
        context.assets.table = m_table;
        context.assets.script_hashes = {"'sha256-AAA='", "'sha256-BBB='"};
        // /about.html is left out, which is not the same as being listed with no hashes; the
        // policy test covers both.
        context.assets.page_hashes = {{"/index.html", {}}, {"/docs/index.html", {"'sha256-DOCS='"}}};
    }

    // Makes the protocol on first use, so a test can still change the context before its first
    // get. The logger writes into this fixture, which also owns the protocol and so lives as long
    // as it does.
    AssetResponse get(std::string_view path) {
        if (!m_protocol) {
            m_protocol = vv::make_asset_protocol(
                context, [this](std::string_view line) { misses.emplace_back(line); });
        }
        return m_protocol(path);
    }

    static std::string body(const AssetResponse& response) {
        return {response.body.begin(), response.body.end()};
    }

    // The first header of exactly that name counts. An absent header gives no value, which
    // compares unequal to every string, so it fails an EXPECT_EQ.
    static std::optional<std::string> header(const AssetResponse& response, std::string_view name) {
        for (const auto& [key, value] : response.headers) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }

    vv::AppContext context;
    std::vector<std::string> misses;

private:
    std::map<std::string, std::string> m_files;
    std::vector<std::vector<std::uint8_t>> m_blobs;
    std::vector<vv::EmbeddedAsset> m_table;
    vv::fw::AssetProtocol m_protocol;
};

TEST_F(AssetProtocolTest, EveryPathIsAnsweredByTheFirstKeyThatExists) {
    struct Case {
        std::string path;
        std::string served;
    };
    // /docs, for example, is looked up as /docs, then /docs.html, then /docs/index.html, and the
    // third exists. /chat misses all three and gets the shell, still with status 200.
    const std::vector<Case> cases = {
        {"", kShell},
        {"/", kShell},
        {"/index.html", kShell},
        {"/chat", kShell},
        {"/settings", kShell},
        {"/chat/abc-123/", kShell},
        {"/assets/app-1.js", "console.log('app')"},
        {"/assets/app-1.js/", "console.log('app')"},
        {"/assets//app-1.js", "console.log('app')"},
        {"/./assets/./app-1.js", "console.log('app')"},
        {"\\assets\\app-1.js", "console.log('app')"},
        {"/about", "about page"},
        {"/docs", "docs page"},
        {"/docs/", "docs page"},
        // The key itself wins over the key with ".html".
        {"/guide", "guide without extension"},
        // ".." stays in the key, which then names nothing: the page shell, never a file elsewhere.
        {"/assets/../about.html", kShell},
        {"/..", kShell},
        {"/assets/ol\xC3\xA1.txt", "accented name"},
        // Case matters.
        {"/Assets/app-1.js", kShell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto response = get(c.path);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(body(response), c.served);
    }
}

TEST_F(AssetProtocolTest, PercentEscapesAreDecodedBeforeTheLookup) {
    // The protocol takes a path that is already decoded, so the caller decodes it: %5F becomes an
    // underscore, and %C3%A1 becomes the two UTF-8 bytes of one accented letter.
    const auto response = get(vv::decode_request_path("/assets/KaTeX%5FMain-Regular-B22Nviop.woff2"));
    EXPECT_EQ(body(response), std::string("wOF2\0\1\0\0font", 12));
    EXPECT_EQ(body(get(vv::decode_request_path("/assets/ol%C3%A1.txt"))), "accented name");
}

TEST_F(AssetProtocolTest, EachMissIsLoggedAndAHitIsNot) {
    get("/assets/app-1.js");
    EXPECT_TRUE(misses.empty());
    get("/chat");
    // One line for each key tried, in the order tried. The shell that then answers is found, so it
    // adds none.
    EXPECT_EQ(misses, (std::vector<std::string>{"asset not found: /chat", "asset not found: /chat.html",
                                                "asset not found: /chat/index.html"}));
}

TEST_F(AssetProtocolTest, HtmlAnswersCarryThePolicyWithTheScriptAndPageHashes) {
    const std::string shell_policy =
        "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' blob: 'sha256-AAA=' "
        "'sha256-BBB='; font-src 'self' data:";
    // All four paths end at /index.html, whose own hash list is empty, so its policy has just the
    // two shared hashes.
    for (const char* path : {"", "/", "/index.html", "/chat"}) {
        SCOPED_TRACE(path);
        const auto response = get(path);
        EXPECT_EQ(response.mime_type, "text/html");
        EXPECT_EQ(header(response, "Content-Security-Policy"), shell_policy);
        EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "vadivari://localhost");
    }
    EXPECT_EQ(header(get("/docs"), "Content-Security-Policy"),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' blob: 'sha256-AAA=' 'sha256-BBB=' "
              "'sha256-DOCS='; font-src 'self' data:");
    // A page the page-hash map does not list still gets the script hashes.
    EXPECT_EQ(header(get("/about"), "Content-Security-Policy"), shell_policy);
}

TEST_F(AssetProtocolTest, OtherAnswersCarryTheOriginButNoPolicy) {
    // /guide reads like a page, but with no extension and no HTML markup it is not served as one
    // and gets no policy.
    for (const char* path : {"/assets/app-1.css", "/assets/app-1.js", "/guide"}) {
        SCOPED_TRACE(path);
        const auto response = get(path);
        EXPECT_FALSE(header(response, "Content-Security-Policy"));
        EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "vadivari://localhost");
    }
    EXPECT_EQ(get("/assets/app-1.css").mime_type, "text/css");
}

TEST_F(AssetProtocolTest, ADamagedBlobIsAnsweredWithAnErrorStatus) {
    std::vector<std::uint8_t> damaged = {0xde, 0xad, 0xbe, 0xef};
    std::vector<vv::EmbeddedAsset> table = {{"/index.html", damaged}};
    // Has to happen before the protocol is made. The shell's key exists but its blob does not
    // decode, which gives a 500 rather than a further lookup.
    context.assets.table = table;
    const auto response = vv::make_asset_protocol(context)("/");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "vadivari://localhost");
}

TEST_F(AssetProtocolTest, TheProtocolOutlivesTheContextItWasMadeFrom) {
    vv::fw::AssetProtocol protocol;
    {
        // The copy dies at the end of this block, so the protocol has to hold what it needs from
        // the context itself. The blobs still belong to the fixture.
        vv::AppContext copy = context;
        protocol = vv::make_asset_protocol(copy);
    }
    EXPECT_EQ(body(protocol("/about")), "about page");
}

TEST(AssetKey, SegmentsAreNormalisedAsTheTableExpects) {
    struct Case {
        std::string path;
        std::string key;
    };
    // An empty path and "/" both mean the page shell, but "/." gives an empty key once its dot
    // segment is dropped. Doubled slashes, backslashes and a trailing slash are evened out, while
    // ".." stays in the key and does not climb to a parent.
    for (const auto& c : std::vector<Case>{
             {"", "/index.html"},
             {"/", "/index.html"},
             {"/a/b.js", "/a/b.js"},
             {"a/b.js", "/a/b.js"},
             {"/a//b.js", "/a/b.js"},
             {"/a\\b.js", "/a/b.js"},
             {"/./a/./b.js", "/a/b.js"},
             {"/a/../b.js", "/a/../b.js"},
             {"/a/b/", "/a/b"},
             {"/.", ""},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(vv::asset_key_for_path(c.path), c.key);
    }
}

TEST(RequestPath, EscapesDecodeAndBadBytesBecomeReplacementCharacters) {
    struct Case {
        std::string raw;
        std::string decoded;
    };
    // A % without two hex digits after it stays as written. %FF decodes to a byte that is not
    // valid UTF-8 and becomes U+FFFD, the bytes EF BF BD. The expected text is split after \xBD
    // because the b of "byte" is a hex digit and would be read as part of the escape.
    for (const auto& c : std::vector<Case>{
             {"/KaTeX%5FMain.woff2", "/KaTeX_Main.woff2"},
             {"/ol%C3%A1", "/ol\xC3\xA1"},
             {"/%c3%a1", "/\xC3\xA1"},
             {"/bad%FFbyte", "/bad\xEF\xBF\xBD"
                             "byte"},
             {"/half%4", "/half%4"},
             {"/not%zzhex", "/not%zzhex"},
             {"/trailing%", "/trailing%"},
             {"/plain", "/plain"},
         }) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(vv::decode_request_path(c.raw), c.decoded);
    }
}

TEST(MediaType, RecognisableContentWinsOverTheExtension) {
    using namespace std::string_literals;
    struct Case {
        std::string key;
        std::string content;
        std::string type;
    };
    // The s suffix keeps the zero bytes in the samples. /renamed.bin is typed by its PNG signature
    // in spite of its extension, while "export {}" has no signature and goes by the extension. In
    // /dir.v2/noise the dot belongs to the folder, so there is no extension and the fallback type
    // applies.
    for (const auto& c : std::vector<Case>{
             {"/index.html", "<!doctype html>", "text/html"},
             {"/a.js", "export {}", "text/javascript"},
             {"/a.mjs", "export {}", "text/javascript"},
             {"/a.css", "body{}", "text/css"},
             {"/a.svg", "<svg/>", "image/svg+xml"},
             {"/favicon.ico", "\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
             {"/renamed.bin", "\x89PNG\r\n\x1a\n...."s, "image/png"},
             {"/a.png", "\x89PNG\r\n\x1a\n...."s, "image/png"},
             {"/a.webp", "RIFF\x10\0\0\0WEBPVP8L"s, "image/webp"},
             {"/f.woff2", "wOF2\0\1\0\0"s, "application/font-woff"},
             {"/f.woff", "wOFF\0\1\0\0"s, "application/font-woff"},
             {"/f.ttf", "\0\1\0\0\0\x0c"s, "application/font-sfnt"},
             {"/m.wasm", "\0asm\1\0\0\0"s, "application/wasm"},
             {"/data.json", "{}", "application/json"},
             {"/noise", "\x13\x37", "application/octet-stream"},
             {"/dir.v2/noise", "\x13\x37", "application/octet-stream"},
         }) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(vv::media_type_for(c.key, std::span(reinterpret_cast<const std::uint8_t*>(c.content.data()),
                                                      c.content.size())),
                  c.type);
    }
}

TEST(CspHashes, GoAfterScriptSrcsOwnSourcesWhereverItStands) {
    const std::vector<std::string> hashes = {"'sha256-A='", "'sha256-B='"};
    struct Case {
        std::string policy;
        std::string with_hashes;
    };
    // The hashes go before the semicolon that ends script-src, or at the end of the policy if it
    // is the last directive. script-src-elem only begins with the same letters and is not taken
    // for it, so that policy comes back unchanged.
    for (const auto& c : std::vector<Case>{
             {"default-src 'self'; script-src 'self' blob:; font-src data:",
              "default-src 'self'; script-src 'self' blob: 'sha256-A=' 'sha256-B='; font-src data:"},
             {"script-src 'self'", "script-src 'self' 'sha256-A=' 'sha256-B='"},
             {"default-src 'self'; script-src-elem 'self'", "default-src 'self'; script-src-elem 'self'"},
         }) {
        SCOPED_TRACE(c.policy);
        EXPECT_EQ(vv::csp_with_hashes(c.policy, hashes), c.with_hashes);
        EXPECT_EQ(vv::csp_with_hashes(c.policy, {}), c.policy);
    }
}

} // namespace
