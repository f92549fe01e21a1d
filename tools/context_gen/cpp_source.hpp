#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vvgen {

// A C++ string literal holding exactly these bytes.
std::string cpp_string_literal(std::string_view bytes);

// Bytes as a comma-separated initializer list, 24 to a line.
std::string cpp_byte_list(std::span<const std::uint8_t> bytes);

// Writes the file through a temporary beside it and a rename, so a failed run leaves the previous output
// whole.
void write_file_atomically(const std::filesystem::path& path, std::string_view content);

} // namespace vvgen
