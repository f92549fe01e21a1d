// Listing, reading and writing files inside a project folder.

#include "code/code_commands.hpp"
#include "code/confinement.hpp"
#include "code/project_fs.hpp"
#include "core/atomic_file.hpp"
#include "core/os_error.hpp"
#include "core/utf8.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::code {
namespace fs = std::filesystem;

namespace {

inline constexpr const char* kNotUtf8Text = "stream did not contain valid UTF-8";
inline constexpr const char* kOutOfMemoryText = "out of memory";

// The project root of the call and the target inside it; nothing on disk is touched before both succeed.
struct Target {
    fs::path root;
    fs::path path;
};

// The approval comes first because its canonical result is the root that `path` is then resolved
// against. Using the caller's `root` text instead could compare a linked spelling with a canonical
// one and reject paths that are inside.
Result<Target> locate(CodeState& state, const std::string& root, const std::string& path) {
    auto project = check_approved(state.roots, root);
    if (!project) {
        return std::move(project).take_error();
    }
    auto target = resolve_in_project(*project, path);
    if (!target) {
        return std::move(target).take_error();
    }
    return Target{std::move(*project), std::move(*target)};
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

Result<ordered_json> code_list_dir(CodeState& state, const std::string& root, const std::string& path) {
    auto target = locate(state, root, path);
    if (!target) {
        return std::move(target).take_error();
    }
    auto fd = open_in_project(target->root, target->path, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    if (!fd) {
        return std::move(fd).take_error();
    }
    // On success the stream owns the descriptor and DirCloser closes it, hence the release below;
    // without it the descriptor would be closed twice. On failure the UniqueFd still owns it.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd->get()));
    if (!dir) {
        return error(os_error_text(errno));
    }
    fd->release();

    ordered_json entries = ordered_json::array();
    for (;;) {
        // readdir returns null both at the end and on failure, and leaves errno alone at the end.
        // Clearing it before each call is what tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) {
                return error(os_error_text(errno));
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // Links are not followed, here or in the fstatat below, so a link to a folder is listed
        // with is_dir false.
        bool is_dir = entry->d_type == DT_DIR;
        // Some file systems do not report the type in the entry, so it is then asked for by name,
        // relative to the open folder.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) {
                    continue; // removed while we were listing
                }
                return error(os_error_text(errno));
            }
            is_dir = S_ISDIR(st.st_mode);
        }
        ordered_json item;
        // Invalid UTF-8 is replaced so that the name fits in JSON; for such a file the listed name
        // differs from the one on disk.
        item["name"] = lossy_utf8(name);
        item["is_dir"] = is_dir;
        entries.push_back(std::move(item));
    }
    return entries;
}

Result<json> code_read_file(CodeState& state, const std::string& root, const std::string& path) {
    auto target = locate(state, root, path);
    if (!target) {
        return std::move(target).take_error();
    }
    // O_NONBLOCK keeps a FIFO from hanging the open; it changes nothing for regular files.
    auto fd = open_in_project(target->root, target->path, O_RDONLY | O_NONBLOCK);
    if (!fd) {
        return std::move(fd).take_error();
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the type checked here belongs to the
    // very file that is read below.
    if (::fstat(fd->get(), &st) != 0) {
        return error(os_error_text(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return error(os_error_text(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        return error(kNotRegularFileText);
    }

    std::string bytes;
    try {
        // The size is only a first guess, and reading goes on until read returns 0. With 100 bytes
        // the first read can fill the buffer; it then grows to 65636 so that the next read has
        // room to report the end, and the final resize cuts it back to 100. A file that shrank
        // ends early and is cut the same way.
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                bytes.resize(bytes.size() + 65536); // the file grew since fstat
            }
            const ssize_t n = ::read(fd->get(), bytes.data() + filled, bytes.size() - filled);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return error(os_error_text(errno));
            }
            if (n == 0) {
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        bytes.resize(filled);
    } catch (const std::bad_alloc&) {
        return error(kOutOfMemoryText);
    } catch (const std::length_error&) {
        return error(kOutOfMemoryText);
    }
    // The whole file is refused rather than repaired: replaced characters would be lost for good
    // if the text were edited and written back.
    if (!is_valid_utf8(bytes)) {
        return error(kNotUtf8Text);
    }
    return json(std::move(bytes));
}

Result<json> code_write_file(CodeState& state, const std::string& root, const std::string& path,
                             const std::string& contents) {
    auto target = locate(state, root, path);
    if (!target) {
        return std::move(target).take_error();
    }
    std::vector<std::string> names = names_below(target->root, target->path);
    if (names.empty()) {
        return error(os_error_text(EISDIR)); // the project folder itself
    }
    // The last name is split off because the steps below work on it relative to the open parent
    // folder. They all use that one descriptor, so renaming a folder higher up meanwhile does not
    // lead them elsewhere.
    const std::string name = std::move(names.back());
    names.pop_back();
    auto parent = open_folder_chain(target->root, names, true);
    if (!parent) {
        return std::move(parent).take_error();
    }
    struct stat st {};
    // Looks at the name itself without following a link, so a link is refused with ELOOP instead
    // of being written through or replaced. FIFOs, sockets and devices are refused too. A missing
    // file is the normal case for a new one and passes; a folder also passes and is left to
    // replace_file_at.
    if (::fstatat(parent->get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            return error(os_error_text(ELOOP));
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            return error(kNotRegularFileText);
        }
    }
    // Calls are delivered one at a time, so no other write of this file is under way.
    remove_stale_temporaries_at(parent->get(), name);
    if (auto written = replace_file_at(parent->get(), name, contents); !written) {
        return std::move(written).take_error();
    }
    return json(nullptr);
}

} // namespace vv::code
