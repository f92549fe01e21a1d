/*
 * Checks that decompress_brotli gives back what the encoder was fed, over empty, tiny,
 * incompressible and highly repetitive input, and that anything other than one whole stream comes
 * back as an error.
 */
#include "brotli_test_support.hpp"
#include "context/brotli_blob.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using vv::decompress_brotli;

std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(BrotliBlob, RoundTripsEmptySmallAndLargerThanTheFirstGuess) {
    // The fixed seed gives the same bytes on each run, and random bytes hardly compress.
    std::mt19937 random(7);
    std::string noise(200'000, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());
    // Very compressible text decodes to far more than four times its stream, so the buffer has to grow.
    const std::string repetitive(1'000'000, 'a');
    for (const std::string& original : {std::string(), std::string("olá"), noise, repetitive}) {
        SCOPED_TRACE(original.size());
        auto decoded = decompress_brotli(vv::testing::brotli(original));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(text_of(*decoded), original);
    }
}

TEST(BrotliBlob, DamagedStreamsAreErrorsNotCrashes) {
    const auto good = vv::testing::brotli(std::string(5000, 'x') + "fim");
    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto trailing = good;
    trailing.push_back(0x42);
    std::vector<std::uint8_t> garbage = {0xff, 0xff, 0xff, 0xff, 0x00, 0x13};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
    };
    // No bytes at all is an error, unlike the empty text in the test above, which encodes to a
    // stream that is not itself empty.
    for (const Case& c : {Case{"truncated", truncated}, Case{"trailing bytes", trailing},
                          Case{"garbage", garbage}, Case{"empty input", {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decompress_brotli(c.stream).ok());
    }
}

} // namespace
