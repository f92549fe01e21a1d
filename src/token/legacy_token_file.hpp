#pragma once
// The plain file "device-token" in the application-data folder, where earlier versions kept the session
// token. It is only ever read and deleted; nothing writes it.

#include "core/result.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vv::token {

std::filesystem::path legacy_token_path(const std::filesystem::path& app_data_dir);

// The file's text trimmed of Unicode white space; no value when the file is missing, unreadable, not a
// regular file, not UTF-8 or blank. The file is left as it is.
std::optional<std::string> read_legacy(const std::filesystem::path& path);

// Deletes the file; a missing file counts as deleted. Otherwise the system's message and " (os error N)".
Status remove_file_ignoring_not_found(const std::filesystem::path& path);

// Strips the White_Space code points of Unicode from both ends.
std::string_view trim_unicode_whitespace(std::string_view text);

} // namespace vv::token
