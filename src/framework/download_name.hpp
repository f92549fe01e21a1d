#pragma once
// The file name a download is saved under in the Downloads folder. No GTK here.

#include <filesystem>
#include <string>
#include <string_view>

namespace vv::fw {

// The suggested name reduced to a plain file name: no directory parts, no control characters, no leading dots
// or blanks, well-formed UTF-8, at most 200 bytes with the extension kept; "download" when nothing is left.
std::string clean_download_name(std::string_view suggested);

// `name` in `folder`, or "stem (1).ext", "stem (2).ext", ... when that is taken: an existing file is never
// overwritten.
std::filesystem::path unique_download_path(const std::filesystem::path& folder, const std::string& name);

} // namespace vv::fw
