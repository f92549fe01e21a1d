/*
 * Splits paths into names and compares them name by name, purely as text. The disk is not
 * consulted and ".." is not resolved, so callers need canonical paths for a containment answer
 * that holds on disk. The returned views point into the argument, which must outlive them.
 */
#include "code/path_components.hpp"

#include <algorithm>

namespace vv::code {

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    if (!path.empty() && path.front() == '/') {
        out.push_back(path.substr(0, 1));
        i = 1;
    }
    while (i <= path.size()) {
        const std::size_t end = std::min(path.find('/', i), path.size());
        const std::string_view name = path.substr(i, end - i);
        // "./a" keeps its dot, while "/./a" gives "/" and "a".
        const bool leading_dot = out.empty() && name == ".";
        if (!name.empty() && (name != "." || leading_dot)) {
            out.push_back(name);
        }
        i = end + 1;
    }
    return out;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return path_components(a.native()) == path_components(b.native());
}

bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto inner = path_components(path.native());
    const auto outer = path_components(folder.native());
    return inner.size() >= outer.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

} // namespace vv::code
