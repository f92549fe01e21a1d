#pragma once
#include "core/result.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vv {

// Decodes one complete Brotli stream. A truncated or corrupt stream, or trailing bytes after its end, is an
// error.
Result<std::vector<std::uint8_t>> decompress_brotli(std::span<const std::uint8_t> stream);

} // namespace vv
