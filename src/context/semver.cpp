/*
 * Reads three dot-separated numbers from left to right with one cursor, and throws at the first
 * character that doesn't fit. "1.20.3" gives 1, 20 and 3, while "01.2.3" and "1.2" are refused.
 */
#include "context/semver.hpp"

#include <charconv>
#include <stdexcept>
#include <string>

namespace vv {

SemVer parse_semver(std::string_view text) {
    SemVer version;
    unsigned* parts[] = {&version.major, &version.minor, &version.patch};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '.') {
                throw std::invalid_argument("not a semantic version: " + std::string(text));
            }
            ++at;
        }
        // Leading zeros are not allowed in a semantic version, except for a lone zero.
        if (at == end || (*at == '0' && at + 1 != end && at[1] != '.')) {
            throw std::invalid_argument("not a semantic version: " + std::string(text));
        }
        // For an unsigned target from_chars takes no sign or leading space, and a number too large
        // for the type comes back as an error.
        auto [next, ec] = std::from_chars(at, end, *parts[i]);
        if (ec != std::errc() || next == at) {
            throw std::invalid_argument("not a semantic version: " + std::string(text));
        }
        at = next;
    }
    if (at != end) {
        throw std::invalid_argument("not a semantic version: " + std::string(text));
    }
    return version;
}

} // namespace vv
