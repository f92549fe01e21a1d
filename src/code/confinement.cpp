#include "code/confinement.hpp"

#include "code/path_components.hpp"
#include "core/os_error.hpp"
#include "core/utf8.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace vv::code {
namespace fs = std::filesystem;

Canonical canonicalize(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return {{}, EINVAL};
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(text.c_str(), nullptr), &std::free);
    if (!resolved) {
        return {{}, errno};
    }
    return {fs::path(resolved.get()), 0};
}

bool is_folder(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<fs::path> check_approved(RootsMember& roots, const std::string& folder) {
    auto file = roots_file_path();
    if (!file) {
        return std::move(file).take_error();
    }
    auto guard = roots.lock();
    if (!guard) {
        return error(kCorruptedStateText);
    }
    const RootList& list = loaded_roots(*guard, *file);
    // A NUL would let the system check a shorter path than the page named.
    if (folder.empty() || folder.find('\0') != std::string::npos) {
        return error(kNoAccessText);
    }
    const Canonical canonical = canonicalize(folder);
    if (!canonical.ok() || !is_folder(canonical.path)) {
        return error(kNoAccessText);
    }
    for (const fs::path& entry : list) {
        if (lies_inside(canonical.path, entry)) {
            return canonical.path;
        }
    }
    return error(kNoAccessText);
}

namespace {

// Applies `path` to the root's names the way the path reads, without looking at the disk.
std::vector<std::string> lexical_names(const fs::path& root, const std::string& path) {
    std::vector<std::string> names;
    if (path.empty() || path.front() != '/') {
        for (std::string_view part : path_components(root.native())) {
            if (part != "/") {
                names.emplace_back(part);
            }
        }
    }
    for (std::string_view part : path_components(path)) {
        if (part == "/") {
            names.clear();
        } else if (part == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
        } else if (part != ".") {
            names.emplace_back(part);
        }
    }
    return names;
}

std::string join_absolute(const std::vector<std::string>& names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += '/';
        out += names[i];
    }
    return out.empty() ? std::string("/") : out;
}

} // namespace

Result<fs::path> resolve_in_project(const fs::path& root, const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return error(kInvalidPathText);
    }
    auto outside = [&] {
        return error(kOutsideProjectPrefix + path);
    };

    const std::vector<std::string> names = lexical_names(root, path);
    // Walk up to the deepest ancestor that exists; a link met on the way whose target is missing could point
    // anywhere once created, so it is refused here.
    std::size_t existing = names.size();
    fs::path resolved;
    for (;;) {
        const std::string current = join_absolute(names, existing);
        const Canonical canonical = canonicalize(current);
        if (canonical.ok()) {
            resolved = canonical.path;
            for (std::size_t i = existing; i < names.size(); ++i) {
                resolved /= names[i];
            }
            break;
        }
        if (canonical.error != ENOENT) {
            return error(os_error_text(canonical.error));
        }
        struct stat st {};
        if (::lstat(current.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            return outside();
        }
        if (existing == 0) {
            return outside();
        }
        --existing;
    }
    if (!lies_inside(resolved, root)) {
        return outside();
    }
    return resolved;
}

std::string strip_verbatim_prefix(std::string_view path) {
    std::string text = lossy_utf8(path);
    if (text.size() > 7 && text.starts_with("\\\\?\\UNC\\")) {
        return "\\\\" + text.substr(8);
    }
    if (text.size() < 4) {
        return text;
    }
    if (text.starts_with("\\\\?\\") && text.size() >= 6 && text[5] == ':') {
        return text.substr(4);
    }
    return text;
}

} // namespace vv::code
