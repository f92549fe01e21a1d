#include "code/confinement.hpp"

#include "code/path_components.hpp"
#include "core/os_error.hpp"
#include "core/unique_fd.hpp"
#include "core/utf8.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace vv::code {
namespace fs = std::filesystem;

Canonical canonicalize(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return {{}, EINVAL};
    }
    if (text.size() >= PATH_MAX) {
        return {{}, ENAMETOOLONG};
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
    // The folder is looked at before the lock is taken: the lock is held only to read the list. A NUL would
    // let the system check a shorter path than the page named.
    const bool named = !folder.empty() && folder.find('\0') == std::string::npos;
    const Canonical canonical = named ? canonicalize(folder) : Canonical{{}, EINVAL};
    const bool usable = canonical.ok() && is_folder(canonical.path);
    auto locked = lock_roots(roots);
    if (!locked) {
        return std::move(locked).take_error();
    }
    if (!usable) {
        return error(kNoAccessText);
    }
    for (const fs::path& entry : locked->list()) {
        if (lies_inside(canonical.path, entry)) {
            return canonical.path;
        }
    }
    return error(kNoAccessText);
}

namespace {

// The names of `path` applied to the root's names the way the path reads, without looking at the disk (views
// into `root` and `path`), or too_long when they make a path that the system refuses: a name longer than
// NAME_MAX, or more than PATH_MAX bytes with the NUL.
struct Lexical {
    std::vector<std::string_view> names;
    bool too_long = false;
};

Lexical lexical_names(const fs::path& root, std::string_view path) {
    Lexical out;
    std::size_t bytes = 1;
    // Names that went on top once the path no longer fitted: whatever else comes, they either leave again or
    // the path stays too long, so only their count is kept: one pass and little memory for a text of any
    // length.
    std::size_t over = 0;
    auto push = [&](std::string_view name) {
        if (over > 0 || name.size() > NAME_MAX || bytes + name.size() + 1 > PATH_MAX) {
            ++over;
        } else {
            out.names.push_back(name);
            bytes += name.size() + 1;
        }
    };
    if (path.empty() || path.front() != '/') {
        for (std::string_view part : path_components(root.native())) {
            if (part != "/") {
                push(part);
            }
        }
    }
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name == "..") {
            if (over > 0) {
                --over;
            } else if (!out.names.empty()) {
                bytes -= out.names.back().size() + 1;
                out.names.pop_back();
            }
        } else if (!name.empty() && name != ".") {
            push(name);
        }
    }
    out.too_long = over > 0;
    return out;
}

std::string join_absolute(const std::vector<std::string_view>& names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += '/';
        out += names[i];
    }
    return out.empty() ? std::string("/") : out;
}

// The first level whose last name the system does not find, the folders opened one after the other with links
// followed; the deepest level when nothing is missing or something else fails. Every level below it fails the
// same way and cannot be a link, so the walk up need not canonicalise each of them again.
std::size_t first_missing_level(const std::vector<std::string_view>& names) {
    UniqueFd dir(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string name;
    for (std::size_t depth = 0; dir && depth < names.size(); ++depth) {
        name.assign(names[depth]);
        UniqueFd next(::openat(dir.get(), name.c_str(), O_PATH | O_CLOEXEC));
        if (!next) {
            return errno == ENOENT ? depth + 1 : names.size();
        }
        dir = std::move(next);
    }
    return names.size();
}

} // namespace

Result<fs::path> resolve_in_project(const fs::path& root, const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return error(kInvalidPathText);
    }
    auto outside = [&] {
        return error(kOutsideProjectPrefix + path);
    };

    const Lexical lexical = lexical_names(root, path);
    if (lexical.too_long) {
        return error(os_error_text(ENAMETOOLONG));
    }
    const std::vector<std::string_view>& names = lexical.names;
    // Walk up to the deepest ancestor that exists; a link met on the way whose target is missing could point
    // anywhere once created, so it is refused here. Below the deepest level the walk goes straight to the
    // first missing name, so it canonicalises a few levels rather than one per name.
    std::size_t existing = names.size();
    bool skipped = false;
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
        if (!skipped) {
            existing = std::min(existing, first_missing_level(names));
            skipped = true;
        }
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
