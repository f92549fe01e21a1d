#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vvgen {

// The window icon as the context carries it: a 32 x 32 image as 4,096 bytes of RGBA, rows top to bottom.
std::vector<std::uint8_t> decode_window_icon(const std::filesystem::path& png);

} // namespace vvgen
