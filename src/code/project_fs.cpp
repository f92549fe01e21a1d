/*
 * Opens files and folders under a project root one name at a time, each relative to the descriptor
 * of the folder before it. open_in_project splits the target with names_below, walks every name
 * but the last through open_folder_chain, then opens the last with the caller's flags. Failures
 * return the errno text.
 */
#include "code/project_fs.hpp"

#include "code/path_components.hpp"
#include "core/os_error.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace vv::code {
namespace fs = std::filesystem;

namespace {
// O_DIRECTORY matters beside O_NOFOLLOW: with O_PATH, O_NOFOLLOW alone would open the link itself
// instead of failing.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
}

std::vector<std::string> names_below(const fs::path& root, const fs::path& target) {
    const auto outer = path_components(root.native());
    const auto inner = path_components(target.native());
    std::vector<std::string> names;
    // Skips as many components as the root has without comparing them: root /a/b and target
    // /a/b/c/d give c, d.
    for (std::size_t i = outer.size(); i < inner.size(); ++i) {
        names.emplace_back(inner[i]);
    }
    return names;
}

Result<UniqueFd> open_folder_chain(const fs::path& root, const std::vector<std::string>& names,
                                   bool create_missing) {
    UniqueFd dir(::open(root.c_str(), kFolderFlags));
    if (!dir) {
        return error(os_error_text(errno));
    }
    for (const std::string& name : names) {
        UniqueFd next(::openat(dir.get(), name.c_str(), kFolderFlags));
        if (!next && errno == ENOENT && create_missing) {
            // EEXIST means someone else created the name meanwhile; the reopen below still refuses
            // it unless it is a real folder.
            if (::mkdirat(dir.get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
                return error(os_error_text(errno));
            }
            next.reset(::openat(dir.get(), name.c_str(), kFolderFlags));
        }
        if (!next) {
            return error(os_error_text(errno));
        }
        dir = std::move(next);
    }
    return dir;
}

Result<UniqueFd> open_in_project(const fs::path& root, const fs::path& target, int flags) {
    flags |= O_NOFOLLOW | O_CLOEXEC;
    std::vector<std::string> names = names_below(root, target);
    if (names.empty()) {
        UniqueFd fd(::open(root.c_str(), flags));
        if (!fd) {
            return error(os_error_text(errno));
        }
        return fd;
    }
    const std::string last = std::move(names.back());
    names.pop_back();
    auto parent = open_folder_chain(root, names, false);
    if (!parent) {
        return std::move(parent).take_error();
    }
    UniqueFd fd(::openat(parent->get(), last.c_str(), flags));
    if (!fd) {
        return error(os_error_text(errno));
    }
    return fd;
}

} // namespace vv::code
