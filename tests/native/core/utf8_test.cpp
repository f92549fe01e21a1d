/*
 * Runs one table through both the lossy decoder and the validity check, then checks that decoded
 * text is itself valid.
 */
#include "core/utf8.hpp"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    std::string input;
    std::string lossy;
    bool valid;
};

const std::string R = "\xEF\xBF\xBD";

TEST(Utf8, LossyDecodeReplacesEachMaximalInvalidSubpartOnce) {
    // E2 82 begins a proper sequence, so the cut-off pair becomes one mark. After ED the byte A0
    // is not allowed, so ED, A0 and 80 each get their own: three marks. For the same reason F4 90
    // 80 80 gives four.
    const Utf8Case cases[] = {
        {"empty", "", "", true},
        {"ascii", "abc", "abc", true},
        {"two-byte", "\xC3\xA7", "\xC3\xA7", true},
        {"four-byte emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
        {"lone continuation", "a\x80z", "a" + R + "z", false},
        {"overlong slash", "\xC0\xAF", R + R, false},
        {"truncated three-byte at end", "\xE2\x82", R, false},
        {"truncated three-byte then ascii", "\xE2\x82x", R + "x", false},
        {"surrogate D800", "\xED\xA0\x80", R + R + R, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R, false},
        {"F5 lead", "\xF5", R, false},
        {"truncated four-byte", "\xF0\x9F\x98", R, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vv::lossy_utf8(c.input), c.lossy);
        EXPECT_EQ(vv::is_valid_utf8(c.input), c.valid);
        EXPECT_TRUE(vv::is_valid_utf8(vv::lossy_utf8(c.input)));
    }
}

} // namespace
