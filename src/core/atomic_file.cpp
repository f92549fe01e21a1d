#include "core/atomic_file.hpp"

#include "core/os_error.hpp"
#include "core/unique_fd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vv {
namespace {

std::string temporary_name(const std::string& name) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string temp = "." + name.substr(0, 200) + ".vv-";
    for (int i = 0; i < 12; ++i) {
        temp.push_back(kChars[random() % (sizeof(kChars) - 1)]);
    }
    return temp;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Status replace_file_at(int dir_fd, const std::string& name, std::span<const std::uint8_t> bytes,
                       mode_t new_mode) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return error(os_error_text(EINVAL));
    }
    std::optional<mode_t> keep_mode;
    struct stat existing {};
    if (::fstatat(dir_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return error(os_error_text(EISDIR));
        }
        if (S_ISREG(existing.st_mode)) {
            keep_mode = existing.st_mode & 07777;
        } else if (!S_ISLNK(existing.st_mode)) {
            // A pipe or a device under the name is not a file to replace.
            return error(os_error_text(EINVAL));
        }
    } else if (errno != ENOENT) {
        return error(os_error_text(errno));
    }

    std::string temp;
    UniqueFd file;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temp = temporary_name(name);
        file.reset(
            ::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, new_mode));
        if (!file && errno != EEXIST) {
            return error(os_error_text(errno));
        }
    }
    if (!file) {
        return error(os_error_text(EEXIST));
    }
    auto fail = [&](int code) {
        ::unlinkat(dir_fd, temp.c_str(), 0);
        return error(os_error_text(code));
    };
    if (!write_all(file.get(), bytes)) {
        return fail(errno);
    }
    if (keep_mode && ::fchmod(file.get(), *keep_mode) != 0) {
        return fail(errno);
    }
    if (::fsync(file.get()) != 0) {
        return fail(errno);
    }
    if (::close(file.release()) != 0) {
        return fail(errno);
    }
    if (::renameat(dir_fd, temp.c_str(), dir_fd, name.c_str()) != 0) {
        return fail(errno);
    }
    // The rename reaches the disk with the folder. fsync needs a descriptor opened for reading: the caller's
    // may be O_PATH, on which fsync fails. A failure here no longer loses anything.
    if (UniqueFd dir(::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir) {
        ::fsync(dir.get());
    }
    return ok();
}

Status replace_file_at(int dir_fd, const std::string& name, std::string_view text, mode_t new_mode) {
    return replace_file_at(
        dir_fd, name,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        new_mode);
}

} // namespace vv
