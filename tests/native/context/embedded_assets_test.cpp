// The embedded asset set that the generator wrote for tests/native/context/fixture-dist.
#include "context/app_context.hpp"
#include "context/asset_protocol.hpp"
#include "context/brotli_blob.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sodium.h>

namespace {

namespace fs = std::filesystem;

// relative_path strips the key's leading slash; joined as it is, an absolute path would replace
// the fixture folder. Binary mode keeps the bytes exact, and a file that cannot be opened reads as
// an empty string.
std::string read_fixture(std::string_view key) {
    std::ifstream in(fs::path(VV_FIXTURE_DIST) / fs::path(key).relative_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the form a policy uses for a script hash: 32 digest bytes make 44 Base64 characters
// ending in one =, put in single quotes after sha256-. The text buffer also has room for the
// closing zero byte.
std::string sha256_source(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char text[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(text) + "'";
}

std::string decoded(const vv::EmbeddedAsset& asset) {
    auto bytes = vv::decompress_brotli(asset.brotli);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    // After a failure the result is an empty string.
    EXPECT_TRUE(bytes.ok()) << asset.key;
    return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(EmbeddedAssets, TheTableHoldsEveryDistFileOnceSortedByKey) {
    const auto set = vv::embedded_assets();
    std::set<std::string> on_disk;
    for (const auto& entry : fs::recursive_directory_iterator(VV_FIXTURE_DIST)) {
        if (entry.is_regular_file()) {
            on_disk.insert("/" + fs::relative(entry.path(), VV_FIXTURE_DIST).generic_string());
        }
    }
    std::set<std::string> in_table;
    for (const auto& asset : set.table) {
        in_table.insert(std::string(asset.key));
    }
    EXPECT_EQ(in_table, on_disk);
    // in_table is a set and would hide a key that occurs twice; comparing the sizes shows it.
    EXPECT_EQ(set.table.size(), on_disk.size());
    // Looks for two neighbours that are not strictly ascending, which catches equal keys as well
    // as a wrong order.
    EXPECT_TRUE(std::adjacent_find(set.table.begin(), set.table.end(), [](const auto& a, const auto& b) {
                    return !(a.key < b.key);
                }) == set.table.end());
}

TEST(EmbeddedAssets, EachAssetDecompressesToItsFile) {
    for (const auto& asset : vv::embedded_assets().table) {
        SCOPED_TRACE(asset.key);
        EXPECT_EQ(decoded(asset), read_fixture(asset.key));
    }
}

TEST(EmbeddedAssets, IdenticalFilesShareOneBlobAndOthersDoNot) {
    const auto set = vv::embedded_assets();
    // Yields an address, not contents: identical files have to point at the same bytes. A missing
    // key is reported here before nullptr is returned.
    auto blob = [&](std::string_view key) {
        const auto* asset = set.find(key);
        EXPECT_NE(asset, nullptr) << key;
        return asset ? asset->brotli.data() : nullptr;
    };
    EXPECT_EQ(blob("/favicon.ico"), blob("/marca/favicon-5e1f.ico"));
    EXPECT_EQ(blob("/marca/icon.png"), blob("/marca/icon-8-aa11.png"));
    std::set<const std::uint8_t*> distinct;
    for (const auto& asset : set.table) {
        distinct.insert(asset.brotli.data());
    }
    // Two pairs share a blob, so there are two fewer addresses than entries; further sharing, or a
    // second copy of a shared blob, would change the count.
    EXPECT_EQ(distinct.size(), set.table.size() - 2);
}

TEST(EmbeddedAssets, DataThatDoesNotShrinkIsStoredAndStillDecodes) {
    const auto* noise = vv::embedded_assets().find("/assets/noise-4kq.bin");
    ASSERT_NE(noise, nullptr);
    // The stream has to be 1 to 15 bytes longer than the file, the small cost of wrapping data
    // that does not shrink.
    EXPECT_GT(noise->brotli.size(), read_fixture("/assets/noise-4kq.bin").size());
    EXPECT_LT(noise->brotli.size(), read_fixture("/assets/noise-4kq.bin").size() + 16);
    EXPECT_EQ(decoded(*noise), read_fixture("/assets/noise-4kq.bin"));
}

TEST(EmbeddedAssets, OneHashPerScriptInKeyOrderAndPerPageInlineHashes) {
    const auto set = vv::embedded_assets();
    EXPECT_EQ(set.script_hashes,
              (std::vector<std::string>{sha256_source(read_fixture("/assets/index-Fx7Ab.js")),
                                        sha256_source(read_fixture("/assets/lazy-Kp9.js"))}));
    for (const auto& hash : set.script_hashes) {
        // 8 characters for the opening quote and sha256-, 44 of Base64, and the closing quote make
        // 53.
        EXPECT_EQ(hash.size(), 53u);
        EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='"));
    }
    // A page without inline scripts is still listed, with an empty list.
    EXPECT_EQ(set.page_hashes, (std::map<std::string, std::vector<std::string>>{
                                   {"/about.html", {}},
                                   {"/docs/index.html",
                                    {sha256_source("window.vvDocs = \"inline one\";"),
                                     sha256_source("window.vvDocs += \" and two\";")}},
                                   {"/index.html", {}},
                               }));
}

TEST(EmbeddedAssets, FindMatchesWholeKeysByteForByte) {
    const auto set = vv::embedded_assets();
    EXPECT_NE(set.find("/index.html"), nullptr);
    // Nothing is normalised here: a different case, a lost leading slash, an added trailing slash
    // or a mere prefix each make a miss. Turning a path into a key is the protocol's work.
    for (const char* missing : {"index.html", "/Index.html", "/index.htm", "/index.html/", "", "/assets"}) {
        EXPECT_EQ(set.find(missing), nullptr) << missing;
    }
}

TEST(EmbeddedAssets, ThePageShellIsServedWithTheBuiltPolicyAndTheScriptHashes) {
    const auto context = vv::build_app_context(vv::embedded_assets());
    const auto protocol = vv::make_asset_protocol(context);
    const auto shell = protocol("/");
    EXPECT_EQ(std::string(shell.body.begin(), shell.body.end()), read_fixture("/index.html"));
    // Stays empty if the header is absent, so the comparison below fails then too.
    std::string policy;
    for (const auto& [name, value] : shell.headers) {
        if (name == "Content-Security-Policy")
            policy = value;
    }
    // /index.html has no inline hashes, so just the two file hashes are put in, after script-src's
    // own sources and before worker-src.
    EXPECT_EQ(
        policy,
        "default-src 'self'; connect-src 'self' https://service.example.test; img-src 'self' data: blob: "
        "https://service.example.test; media-src 'self' blob: data: https://service.example.test; style-src "
        "'self' 'unsafe-inline'; script-src 'self' 'wasm-unsafe-eval' blob: " +
            sha256_source(read_fixture("/assets/index-Fx7Ab.js")) + " " +
            sha256_source(read_fixture("/assets/lazy-Kp9.js")) +
            "; worker-src 'self' blob:; font-src 'self' data:; frame-src 'self' blob:");
    const auto icon = protocol("/marca/icon.png");
    EXPECT_EQ(icon.mime_type, "image/png");
    EXPECT_EQ(std::string(icon.body.begin(), icon.body.end()), read_fixture("/marca/icon.png"));
    EXPECT_EQ(protocol("/marca/simbolo-8-bb22.webp").mime_type, "image/webp");
    EXPECT_EQ(protocol("/favicon.ico").mime_type, "image/vnd.microsoft.icon");
    EXPECT_EQ(protocol("/assets/KaTeX_Main-Regular-ypZvNtVU.ttf").mime_type, "application/font-sfnt");
    EXPECT_EQ(protocol("/assets/KaTeX_Main-Regular-Dr94JaBh.woff").mime_type, "application/font-woff");
    EXPECT_EQ(protocol("/marca/wordmark-white.svg").mime_type, "image/svg+xml");
}

} // namespace
