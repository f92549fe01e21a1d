#pragma once
#include <string>
#include <string_view>

namespace vv {

// Decodes bytes as UTF-8, replacing every maximal invalid subpart with one U+FFFD (the WHATWG rule), so text
// from files and processes is always well formed before it becomes JSON.
std::string lossy_utf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no surrogates, no overlongs, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

} // namespace vv
