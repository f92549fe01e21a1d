/*
 * Checks how the updater reads version numbers and feed manifests. Versions follow semantic
 * versioning with an optional leading v, and their order is tested in both directions. A manifest
 * is JSON that yields a version, optional notes and date, and packages looked up by platform key.
 * Bad input comes back as a failed result, so the tests look at the result before they read a
 * value from it.
 */
#include "framework/update_manifest.hpp"

#include <gtest/gtest.h>

namespace vv::fw {
// Failures show the version as written.
inline void PrintTo(const UpdateVersion& version, std::ostream* out) {
    *out << version.text;
}
} // namespace vv::fw

namespace {

using vv::fw::parse_update_version;

TEST(UpdateVersion, ReadsSemanticVersions) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The refused texts cover too few or too many parts, leading zeros in the main numbers and in
    // a numeric pre-release part (01.5.8, 1.0.0-01), empty parts (1.0.0-a..b), characters outside
    // the permitted set, spaces at either end, and a number that does not fit in 64 bits.
    const Case cases[] = {
        {"0.5.8", true},
        {"v0.6.0", true},
        {"10.20.30", true},
        {"1.0.0-beta.2", true},
        {"1.0.0+build.7", true},
        {"1.0.0-rc.1+b5", true},
        {"0.5", false},
        {"0.5.8.1", false},
        {"01.5.8", false},
        {"0.5.x", false},
        {"", false},
        {"v", false},
        {"1.0.0-", false},
        {"1.0.0-01", false},
        {"1.0.0-a..b", false},
        {"1.0.0+", false},
        {" 1.0.0", false},
        {"1.0.0 ", false},
        {"-1.0.0", false},
        {"1.0.0-beta_2", false},
        {"99999999999999999999999.0.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_update_version(c.text).ok(), c.valid);
    }
    // The leading v is accepted but not kept, so the stored text has one form whichever way the
    // feed writes it.
    EXPECT_EQ(parse_update_version("v0.6.0")->text, "0.6.0");
}

TEST(UpdateVersion, OrdersByPrecedence) {
    // Each is lower than the next.
    const char* ascending[] = {"0.5.7",      "0.5.8-alpha",  "0.5.8-alpha.1", "0.5.8-alpha.beta",
                               "0.5.8-beta", "0.5.8-beta.2", "0.5.8-beta.11", "0.5.8-rc.1",
                               "0.5.8",      "0.5.9",        "0.6.0",         "0.10.0",
                               "1.0.0"};
    // Neighbours are compared, so the loop stops one short of the end. The list pins the less
    // obvious rules: beta.2 is below beta.11 because numeric parts compare as numbers, a numeric
    // or shorter pre-release is below alpha.beta, a pre-release is below its release, and 0.6.0 is
    // below 0.10.0.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
        EXPECT_LT(*parse_update_version(ascending[i]), *parse_update_version(ascending[i + 1]));
        EXPECT_GT(*parse_update_version(ascending[i + 1]), *parse_update_version(ascending[i]));
    }
    // Build metadata has no say in the order, so these two are equal although their texts differ.
    EXPECT_EQ(*parse_update_version("0.5.8+build.1"), *parse_update_version("v0.5.8"));
}

TEST(UpdateManifest, ReadsTheFeedsFields) {
    auto manifest = vv::fw::parse_update_manifest(R"({
        "version": "v0.6.0", "notes": "Novidades", "pub_date": "2025-01-31T12:00:00Z",
        "platforms": {"linux-x86_64": {"url": "https://host/pkg", "signature": "c2ln"},
                      "windows-x86_64": {"url": "https://host/x.msi", "signature": "c2ln"}}})");
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest->version.text, "0.6.0");
    EXPECT_EQ(manifest->notes, "Novidades");
    EXPECT_EQ(manifest->pub_date, "2025-01-31T12:00:00Z");
    ASSERT_EQ(manifest->platforms.size(), 2u);
    EXPECT_EQ(manifest->platforms.at("linux-x86_64").url, "https://host/pkg");

    // A null note counts the same as a missing one. An empty platforms object is valid too:
    // whether there is a package for this system is not a question for the parser.
    auto bare = vv::fw::parse_update_manifest(R"({"version": "1.0.0", "notes": null, "platforms": {}})");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->notes);
    EXPECT_FALSE(bare->pub_date);
}

TEST(UpdateManifest, RefusesMalformedManifests) {
    // The platforms object is required even though it may be empty, and each package needs both a
    // URL and a signature. Notes and date may be left out, but a wrong type in either refuses the
    // whole manifest.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        R"({"platforms": {}})",
        R"({"version": 6, "platforms": {}})",
        R"({"version": "seis", "platforms": {}})",
        R"({"version": "1.0.0"})",
        R"({"version": "1.0.0", "platforms": []})",
        R"({"version": "1.0.0", "platforms": {"linux-x86_64": "https://host/pkg"}})",
        R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "https://host/pkg"}}})",
        R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": 1, "signature": "s"}}})",
        R"({"version": "1.0.0", "notes": ["a"], "platforms": {}})",
        R"({"version": "1.0.0", "pub_date": 2025, "platforms": {}})",
    };
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        auto manifest = vv::fw::parse_update_manifest(body);
        ASSERT_FALSE(manifest);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(manifest.error().rfind("invalid update manifest: ", 0), 0u) << manifest.error();
    }
}

} // namespace
