/*
 * Checks the store of decoded asset bodies, first on its own and then behind the asset protocol.
 * The direct tests give bodies of chosen sizes to a cache with a tiny limit and read back what it
 * holds and its byte counts. The next test checks which keys a page shell links to, the entry set
 * that the limit does not touch. The fixture at the end asks a caching protocol and a plainly
 * decoding one for the same paths and expects equal answers.
 */
#include "brotli_test_support.hpp"
#include "context/asset_cache.hpp"
#include "context/asset_protocol.hpp"
#include "context/brotli_blob.hpp"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using vv::AssetBody;
using vv::AssetBodyCache;
using vv::fw::AssetResponse;

AssetBody body_of(std::size_t size, std::uint8_t fill = 'x') {
    return std::make_shared<const std::vector<std::uint8_t>>(size, fill);
}

TEST(AssetBodyCache, TheLeastRecentlyServedGoesFirstWhenTheLimitIsPassed) {
    AssetBodyCache cache({}, 10);
    cache.keep("/a.js", body_of(4));
    cache.keep("/b.js", body_of(4));
    ASSERT_TRUE(cache.find("/a.js"));
    cache.keep("/c.js", body_of(4));
    EXPECT_TRUE(cache.holds("/a.js"));
    EXPECT_FALSE(cache.holds("/b.js"));
    EXPECT_TRUE(cache.holds("/c.js"));
    EXPECT_EQ(cache.unpinned_bytes(), 8u);
    // One body of exactly the limit pushes out everything else.
    cache.keep("/d.js", body_of(10));
    // With 8 bytes held, the 10 new ones make 18; dropping one old body leaves 14, still over, so
    // both go. A total equal to the limit is allowed.
    EXPECT_FALSE(cache.holds("/a.js"));
    EXPECT_FALSE(cache.holds("/c.js"));
    EXPECT_EQ(cache.unpinned_bytes(), 10u);
}

TEST(AssetBodyCache, ABodyOverTheLimitIsNotKeptAndKeepsNothingOut) {
    AssetBodyCache cache({}, 10);
    cache.keep("/a.js", body_of(6));
    // 11 bytes cannot fit in 10 whatever is dropped, so nothing may be pushed out to make room for
    // them.
    cache.keep("/big.js", body_of(11));
    EXPECT_FALSE(cache.holds("/big.js"));
    EXPECT_TRUE(cache.holds("/a.js"));
    EXPECT_EQ(cache.unpinned_bytes(), 6u);
}

TEST(AssetBodyCache, TheEntrySetStaysWhateverItsSizeAndIsNotCountedAgainstTheLimit) {
    AssetBodyCache cache({"/index.html", "/assets/index.js"}, 4);
    cache.keep("/assets/index.js", body_of(100));
    cache.keep("/index.html", body_of(3));
    // Each lazy body is 3 bytes under a limit of 4, so two together (6) are too many and each new
    // one pushes out the one before it. Only /lazy-4.js is left, while the pinned 100 + 3 bytes
    // are counted apart.
    for (int i = 0; i < 5; ++i) {
        cache.keep("/lazy-" + std::to_string(i) + ".js", body_of(3));
    }
    EXPECT_TRUE(cache.holds("/assets/index.js"));
    EXPECT_TRUE(cache.holds("/index.html"));
    EXPECT_EQ(cache.pinned_bytes(), 103u);
    EXPECT_EQ(cache.unpinned_bytes(), 3u);
    EXPECT_TRUE(cache.holds("/lazy-4.js"));
}

TEST(AssetBodyCache, ASecondKeepOfAKeyLeavesTheFirstBody) {
    AssetBodyCache cache({}, 100);
    cache.keep("/a.js", body_of(4, 'a'));
    // The second body is ignored, not swapped in, so the count stays at 4 rather than becoming 8
    // or 12.
    cache.keep("/a.js", body_of(8, 'b'));
    ASSERT_TRUE(cache.find("/a.js"));
    EXPECT_EQ(*cache.find("/a.js"), std::vector<std::uint8_t>(4, 'a'));
    EXPECT_EQ(cache.unpinned_bytes(), 4u);
}

TEST(EntryKeys, ThePageShellsLinksThatNameAssets) {
    // Plays the part of the table lookup. It does not list the shells themselves, yet each
    // expected set contains its shell key, so entry_keys adds that one without asking.
    const auto known = [](std::string_view key) {
        return key == "/assets/index-1.js" || key == "/assets/index-1.css" || key == "/assets/vendor-2.js" ||
               key == "/marca/favicon.ico" || key == "/docs/local.js";
    };
    struct Case {
        std::string shell_key;
        std::string html;
        std::set<std::string, std::less<>> keys;
    };
    // In the first case the query and fragment of index-1.css?v=3#x are cut off before the lookup,
    // and single quotes work like double ones. In the last, the final src has no closing quote, so
    // it is ignored although its key is known.
    const std::vector<Case> cases = {
        {"/index.html",
         "<link rel=\"icon\" href=\"/marca/favicon.ico\"><script type=\"module\" crossorigin "
         "src=\"/assets/index-1.js\"></script>\n<link rel=\"modulepreload\" href='/assets/vendor-2.js'>"
         "<link rel=\"stylesheet\" crossorigin href=\"/assets/index-1.css?v=3#x\">",
         {"/index.html", "/assets/index-1.js", "/assets/vendor-2.js", "/assets/index-1.css",
          "/marca/favicon.ico"}},
        // Relative names resolve against the shell's folder.
        {"/index.html",
         "<script src=\"./assets/index-1.js\"></script><script src=\"assets/vendor-2.js\">",
         {"/index.html", "/assets/index-1.js", "/assets/vendor-2.js"}},
        {"/docs/index.html", "<script src=\"local.js\"></script>", {"/docs/index.html", "/docs/local.js"}},
        // Other origins, schemes, names not in the set, and look-alike attributes name nothing.
        {"/index.html",
         "<script src=\"https://cdn.example/assets/index-1.js\"></script><link href=\"//cdn/x.css\">"
         "<img src=\"data:image/png;base64,AA\"><a href=\"/chat\"></a><div data-src=\"/assets/index-1.js\">"
         "<script src=\"/assets/index-1.js",
         {"/index.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(vv::entry_keys(c.shell_key, c.html, known), c.keys);
    }
}

// The embedded protocol that keeps bodies against one that decodes every time, on the same set.
class CachedAnswersTest : public ::testing::Test {
protected:
    CachedAnswersTest() {
        m_files = {
            {"/index.html", "<!doctype html><script type=\"module\" src=\"/assets/index-1.js\"></script>"
                            "<link rel=\"stylesheet\" href=\"/assets/index-1.css\">"},
            {"/assets/index-1.js", "import('./lazy-1.js')"},
            {"/assets/index-1.css", "body{margin:0}"},
            {"/assets/lazy-1.js", std::string(3000, 'a')},
            {"/assets/lazy-2.js", std::string(3000, 'b')},
            {"/assets/lazy-3.js", std::string(3000, 'c')},
            {"/assets/font.woff2", std::string("wOF2\0\1\0\0font", 12)},
            {"/docs/index.html", "docs page"},
        };
        for (const auto& [key, content] : m_files) {
            m_blobs.push_back(vv::testing::brotli(content));
        }
        std::size_t i = 0;
        // Both loops walk the map in the same ascending key order, so index i pairs each key with
        // its own blob and the table comes out sorted.
        for (const auto& [key, content] : m_files) {
            m_table.push_back({key, m_blobs[i++]});
        }
        context.csp = "default-src 'self'; script-src 'self'";
        // The table is a view of m_table, not a copy, so m_table has to stay alive and a later
        // change to an entry is seen through the context.
        context.assets.table = m_table;
        context.assets.script_hashes = {"'sha256-AAA='"};
        context.assets.page_hashes = {{"/docs/index.html", {"'sha256-DOCS='"}}};
    }

    // The yardstick for the caching protocol: it decodes on each read. The reader tells three
    // outcomes apart: no value for a key that is not in the table, an error for a blob that does
    // not decode, and otherwise the bytes.
    vv::fw::AssetProtocol uncached() {
        return vv::make_asset_protocol(context,
                                       [table = context.assets](const std::string& key) -> vv::AssetRead {
                                           const vv::EmbeddedAsset* asset = table.find(key);
                                           if (!asset) {
                                               return std::nullopt;
                                           }
                                           auto bytes = vv::decompress_brotli(asset->brotli);
                                           if (!bytes) {
                                               return vv::Result<std::vector<std::uint8_t>>(
                                                   vv::error("embedded asset " + key + " is damaged"));
                                           }
                                           return bytes;
                                       });
    }

    static void expect_same(const AssetResponse& cached, const AssetResponse& plain) {
        EXPECT_EQ(cached.status, plain.status);
        EXPECT_EQ(cached.mime_type, plain.mime_type);
        EXPECT_EQ(cached.headers, plain.headers);
        EXPECT_EQ(cached.body, plain.body);
    }

    vv::AppContext context;
    // The table's keys are views into these.
    std::map<std::string, std::string> m_files;
    std::vector<std::vector<std::uint8_t>> m_blobs;
    std::vector<vv::EmbeddedAsset> m_table;
};

TEST_F(CachedAnswersTest, EveryAnswerIsTheSameDecodedOrKept) {
    const std::vector<std::string> paths = {
        "/",
        "/index.html",
        "/chat",
        "/assets/index-1.js",
        "/assets/index-1.css",
        "/docs",
        "/assets/lazy-1.js",
        "/assets/lazy-2.js",
        "/assets/lazy-3.js",
        "/assets/font.woff2",
        "/missing",
        "/assets/lazy-1.js/",
        "/docs/index.html",
    };
    const auto plain = uncached();
    // The default limit keeps everything; a limit of two chunks makes them push each other out as the rounds
    // go; one byte keeps only the entry set.
    for (const std::size_t limit : {vv::kAssetBodyLimit, std::size_t{6000}, std::size_t{1}}) {
        SCOPED_TRACE(limit);
        const auto cached = vv::make_asset_protocol(context, limit);
        // The first round fills the cache; later ones read from it or decode again what was pushed
        // out. With 6000 bytes, /docs leaves 9 bytes, lazy-1 and lazy-2 make it 6009, so the docs
        // page goes; lazy-3 then pushes out lazy-1, and the 12 font bytes push out lazy-2.
        for (int round = 0; round < 3; ++round) {
            for (const auto& path : paths) {
                SCOPED_TRACE(path);
                expect_same(cached(path), plain(path));
            }
        }
    }
}

TEST_F(CachedAnswersTest, AnAnswerChangedByItsReceiverLeavesTheKeptBodyAlone) {
    const auto cached = vv::make_asset_protocol(context);
    AssetResponse first = cached("/assets/lazy-1.js");
    // The answer has its own body; had it shared the kept bytes, this write would show up in the
    // next answer.
    first.body.assign(4, 'z');
    EXPECT_EQ(cached("/assets/lazy-1.js").body, std::vector<std::uint8_t>(3000, 'a'));
}

TEST_F(CachedAnswersTest, ADamagedBlobStaysAnErrorOnEveryRequest) {
    std::vector<std::uint8_t> damaged = {0xde, 0xad, 0xbe, 0xef};
    // Changing m_table reaches the context because the context only looks into it. The bytes of
    // damaged have to outlive the protocol made below.
    for (auto& asset : m_table) {
        if (asset.key == "/assets/index-1.css") { // in the entry set
            asset.brotli = damaged;
        }
    }
    const auto cached = vv::make_asset_protocol(context);
    // The second round shows that a failed decode is not kept as if it were a body.
    for (int round = 0; round < 2; ++round) {
        const auto response = cached("/assets/index-1.css");
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(std::string(response.body.begin(), response.body.end()),
                  "embedded asset /assets/index-1.css is damaged");
    }
    EXPECT_EQ(cached("/assets/index-1.js").status, 200);
}

} // namespace
