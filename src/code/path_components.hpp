#pragma once
// Path equality and containment by components, never by text: "/a/bc" is not inside "/a/b".

#include <filesystem>
#include <string_view>
#include <vector>

namespace vv::code {

// The root "/" (when the path is absolute) and the names. Empty names (doubled or trailing separators) carry
// no component, and neither does "." except at the start of a relative path; ".." is a component of its own.
std::vector<std::string_view> path_components(std::string_view path);

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// A folder lies inside itself.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace vv::code
