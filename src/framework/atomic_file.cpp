/*
 * Replaces a directory entry in one step, working relative to an open folder descriptor. The bytes
 * go to a randomly named file in the same folder, which gets its permissions, is flushed and
 * closed, and is then renamed over the target. A failure before the rename removes that file and
 * leaves the old entry as it was.
 */
#include "framework/atomic_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::fw {
namespace {

std::string os_error(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

std::string temporary_name(const std::string& name) {
    std::random_device device;
    // The modulus leaves out the terminating null, giving 36 characters to choose from.
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix.push_back(kChars[device() % (sizeof(kChars) - 1)]);
    }
    // Cutting the name at 200 bytes keeps the result at 213 at most, within the usual 255-byte
    // limit. For example, a.txt may become .a.txt.vv-k3x9q0ab.
    return "." + name.substr(0, 200) + ".vv-" + suffix;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

Status write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return error(os_error("cannot write the file", errno));
        }
        // A write may be partial: if 6 of 10 bytes are taken, the next round starts at offset 6
        // with 4 left.
        done += std::size_t(n);
    }
    return ok();
}

} // namespace

Status replace_file_at(int dir_fd, const std::string& name, std::span<const std::uint8_t> bytes,
                       mode_t new_mode) {
    // Only a single path component is accepted, so the write cannot leave the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return error("not a file name: " + name);
    }
    std::optional<mode_t> keep_mode;
    struct stat existing {};
    if (::fstatat(dir_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return error("is a folder: " + name);
        }
        if (S_ISREG(existing.st_mode)) {
            // The mask drops the file-type bits, so 0100640 becomes 0640. A symbolic link sets no
            // mode to keep.
            keep_mode = existing.st_mode & 07777;
        } else if (!S_ISLNK(existing.st_mode)) {
            return error("not a regular file: " + name);
        }
    } else if (errno != ENOENT) {
        return error(os_error("cannot read " + name, errno));
    }

    std::string temp;
    int raw = -1;
    // Only a name collision is retried, with a fresh name each time. O_EXCL ensures that an
    // existing file is never opened.
    for (int attempt = 0; attempt < 8 && raw < 0; ++attempt) {
        temp = temporary_name(name);
        raw = ::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, new_mode);
        if (raw < 0 && errno != EEXIST) {
            return error(os_error("cannot create the file", errno));
        }
    }
    if (raw < 0) {
        return error(os_error("cannot create the file", EEXIST));
    }
    Fd file(raw);
    auto fail = [&](std::string text) -> Status {
        ::unlinkat(dir_fd, temp.c_str(), 0);
        return error(std::move(text));
    };
    if (auto written = write_all(file.get(), bytes); !written) {
        return fail(written.error());
    }
    // Needed because the umask applied at creation. Doing it before the rename means the entry
    // never appears with other permissions.
    if (keep_mode && ::fchmod(file.get(), *keep_mode) != 0) {
        return fail(os_error("cannot set the file's permissions", errno));
    }
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(file.get()) != 0) {
        return fail(os_error("cannot flush the file to disk", errno));
    }
    // Closed by hand because close can report a late write error. release() keeps the destructor
    // from closing the descriptor again.
    if (::close(file.release()) != 0) {
        return fail(os_error("cannot write the file", errno));
    }
    if (::renameat(dir_fd, temp.c_str(), dir_fd, name.c_str()) != 0) {
        return fail(os_error("cannot replace " + name, errno));
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(dir_fd);
    return ok();
}

} // namespace vv::fw
