/*
 * Both public functions walk the bytes through valid_sequence, which accepts one whole character
 * or measures the bad stretch. lossy_utf8 replaces that stretch and goes on, while is_valid_utf8
 * stops at it. Each step moves at least one byte forward, so the loops end.
 */
#include "core/utf8.hpp"

#include <cstdint>

namespace vv {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at i, or 0 when the bytes there start an invalid subpart; `consumed`
// then says how many bytes form the maximal invalid subpart.
std::size_t valid_sequence(std::string_view s, std::size_t i, std::size_t& consumed) {
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t need = 0;
    // These limits apply to the second byte only. Raising lo after E0 or F0 shuts out overlong
    // forms; lowering hi after ED shuts out surrogates, and after F4 values above U+10FFFF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 == 0xE0) {
        need = 2, lo = 0xA0;
    } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
        need = 2;
    } else if (b0 == 0xED) {
        need = 2, hi = 0x9F;
    } else if (b0 == 0xF0) {
        need = 3, lo = 0x90;
    } else if (b0 >= 0xF1 && b0 <= 0xF3) {
        need = 3;
    } else if (b0 == 0xF4) {
        need = 3, hi = 0x8F;
    } else {
        consumed = 1;
        return 0;
    }
    std::size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size()) {
            consumed = k;
            return 0;
        }
        const auto b = static_cast<std::uint8_t>(s[i + k]);
        const std::uint8_t min = k == 1 ? lo : 0x80;
        const std::uint8_t max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            // The offending byte is not consumed, as it may start a character. E2 82 41 fails at k
            // = 2, so two bytes become one replacement and the "A" survives.
            consumed = k;
            return 0;
        }
    }
    return need + 1;
}

} // namespace

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    // Only a first guess: a single bad byte grows to three.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t consumed = 0;
        const std::size_t n = valid_sequence(bytes, i, consumed);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            i += consumed;
        }
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t consumed = 0;
        const std::size_t n = valid_sequence(bytes, i, consumed);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

} // namespace vv
