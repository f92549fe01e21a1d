/*
 * Decides whether a requested path may be written, and writes the bytes once it may.
 * admit_write_path resolves the folder's links and accepts the target through a one-time grant or
 * because it lies inside one of the trees; write_admitted then works from that resolved result,
 * not from the requested text. The grants are shared state behind a mutex.
 */
#include "framework/write_scope.hpp"

#include "core/atomic_file.hpp"
#include "core/unique_fd.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::fw {
namespace {

namespace stdfs = std::filesystem;

Error forbidden(const std::string& requested) {
    return error(kForbiddenPathText + requested);
}

// Compares whole components, so "/data/app2" is not inside "/data/app". The folder itself does not
// count as inside. Links are not followed here, so both paths must be resolved beforehand.
bool is_inside(const stdfs::path& path, const stdfs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return p != path.end();
}

// The resolved folder of `parent`: its deepest existing ancestor through its links, and the rest as written.
std::optional<stdfs::path> resolve_folder(const stdfs::path& parent) {
    stdfs::path existing = parent;
    stdfs::path rest;
    std::error_code ec;
    // A link counts as existing, so that a dangling one is refused below rather than written through.
    while (!stdfs::exists(stdfs::symlink_status(existing, ec))) {
        // Only the root is left and nothing more can be stripped; without this exit the loop would
        // not end.
        if (!existing.has_relative_path()) {
            return std::nullopt;
        }
        // For "/a/b/c" where only "/a" exists, two rounds collect "b" and "c" here in their
        // original order.
        rest = existing.filename() / rest;
        existing = existing.parent_path();
    }
    auto resolved = stdfs::canonical(existing, ec);
    if (ec) {
        return std::nullopt;
    }
    return rest.empty() ? resolved : (resolved / rest).lexically_normal();
}

} // namespace

void WriteGrants::grant(const stdfs::path& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paths.insert(path.lexically_normal());
}

// Erasing is both the test and the use of the grant, under one lock, so two callers cannot spend
// the same one. The path is normalised as in `grant`, or the two would not match.
bool WriteGrants::take(const stdfs::path& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths.erase(path.lexically_normal()) > 0;
}

Result<AdmittedPath> admit_write_path(const std::string& requested, const std::vector<stdfs::path>& trees,
                                      WriteGrants& grants) {
    if (requested.empty() || requested.find('\0') != std::string::npos) {
        return forbidden(requested);
    }
    std::error_code ec;
    const stdfs::path given(requested);
    // This comes before normalisation, which would shorten "link/../x" to "x" without regard to
    // where the link leads.
    for (const auto& part : given) {
        if (part == "..") {
            return forbidden(requested);
        }
    }
    const stdfs::path absolute = stdfs::absolute(given, ec).lexically_normal();
    // A path that ends in a slash, such as "/a/b/", names no file and is refused.
    if (ec || !absolute.has_filename()) {
        return forbidden(requested);
    }
    auto folder = resolve_folder(absolute.parent_path());
    if (!folder) {
        return forbidden(requested);
    }
    AdmittedPath admitted{*folder, absolute.filename().string()};

    // A link in the last place could lead anywhere; it is never written through.
    struct stat last {};
    const stdfs::path target = admitted.folder / admitted.name;
    if (::lstat(target.c_str(), &last) == 0 && S_ISLNK(last.st_mode)) {
        return forbidden(requested);
    }
    // Grants are stored as the path was written, so the lookup uses `absolute` and not the
    // resolved target. It comes after the other checks so that a refused request does not use up
    // its grant.
    if (grants.take(absolute)) {
        return admitted;
    }
    for (const auto& tree : trees) {
        // The tree is resolved like the target, otherwise one reached through a link would not
        // match. A tree that cannot be resolved is skipped.
        auto root = stdfs::canonical(tree, ec);
        if (!ec && is_inside(target, root)) {
            return admitted;
        }
    }
    return forbidden(requested);
}

Status write_admitted(const AdmittedPath& where, const std::vector<std::uint8_t>& bytes) {
    // A missing folder is not created: the open fails and the error carries the system's reason.
    // The file is then replaced by name relative to this descriptor, so the folder's path is not
    // looked up again.
    const UniqueFd dir(::open(where.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir) {
        return error("cannot write " + (where.folder / where.name).string() + ": " + std::strerror(errno));
    }
    auto written = replace_file_at(dir.get(), where.name, bytes);
    if (!written) {
        return error("cannot write " + (where.folder / where.name).string() + ": " + written.error());
    }
    return ok();
}

} // namespace vv::fw
