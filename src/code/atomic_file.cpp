/*
 * Replaces a file in an open folder by way of a randomly named temporary beside it. Permissions,
 * contents and flush are all finished on the temporary before the rename, so a reader of the name
 * finds either the old file or the complete new one. Once the temporary exists, each failure up to
 * the rename goes through one helper that removes it.
 */
#include "code/atomic_file.hpp"

#include "code/unique_fd.hpp"
#include "core/os_error.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::code {
namespace {

std::string temporary_name() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string name = ".vadivari-";
    for (int i = 0; i < 4; ++i) {
        const unsigned value = random();
        for (int shift = 0; shift < 32; shift += 4) {
            name.push_back(kHex[(value >> shift) & 0xF]);
        }
    }
    return name + ".tmp";
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Status replace_file(int dir_fd, const std::string& name, std::string_view contents) {
    struct stat existing {};
    bool keep_mode = false;
    // The entry itself is examined, not a link's target: a symbolic link is replaced by a regular
    // file, and its mode is not carried over.
    if (::fstatat(dir_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return error(os_error_text(EISDIR));
        }
        keep_mode = S_ISREG(existing.st_mode);
    } else if (errno != ENOENT) {
        return error(os_error_text(errno));
    }

    std::string temp;
    UniqueFd fd;
    for (int attempt = 0; attempt < 8 && !fd; ++attempt) {
        temp = temporary_name();
        // O_EXCL makes a name already taken fail with EEXIST, which alone earns another try with a
        // fresh name.
        fd.reset(::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!fd && errno != EEXIST) {
            return error(os_error_text(errno));
        }
    }
    if (!fd) {
        return error(os_error_text(EEXIST));
    }

    auto fail = [&](int code) {
        ::unlinkat(dir_fd, temp.c_str(), 0);
        return error(os_error_text(code));
    };
    // The mode given at creation is cut by the umask, so the old bits, such as 0664 under umask
    // 022, need an explicit fchmod.
    if (keep_mode && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (!write_all(fd.get(), contents) || ::fsync(fd.get()) != 0) {
        return fail(errno);
    }
    // release gives up ownership first, so the descriptor is not closed a second time on return.
    if (::close(fd.release()) != 0) {
        return fail(errno);
    }
    if (::renameat(dir_fd, temp.c_str(), dir_fd, name.c_str()) != 0) {
        return fail(errno);
    }
    // The rename itself reaches the disk with the folder; a failure here no longer loses anything.
    if (UniqueFd dir(::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir) {
        ::fsync(dir.get());
    }
    return ok();
}

} // namespace vv::code
