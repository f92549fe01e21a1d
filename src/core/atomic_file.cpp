/*
 * Both replace_file_at overloads run one sequence: check the name, inspect the old entry, create a
 * randomly named file, write it, set its mode, flush, close and rename. Once the new file exists,
 * a failure up to the rename deletes it again. remove_stale_temporaries_at recognises leftovers by
 * the same stem, length and characters that temporary_name uses, so the naming helpers must change
 * together. Entries are reached through dir_fd, which stays open for the caller.
 */
#include "core/atomic_file.hpp"

#include "core/os_error.hpp"
#include "core/unique_fd.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vv {
namespace {

// A temporary name is "." + at most this much of the name + ".vv-" + random characters.
constexpr std::size_t kKeptNameBytes = 200;
constexpr std::size_t kRandomLength = 12;
constexpr std::string_view kRandomChars = "abcdefghijklmnopqrstuvwxyz0123456789";

// Cutting the name keeps the result short: 1 + 200 + 4 bytes here and 12 random ones make 217 at
// most, below the usual 255-byte limit for a file name.
std::string temporary_stem(const std::string& name) {
    return "." + name.substr(0, kKeptNameBytes) + ".vv-";
}

std::string temporary_name(const std::string& name) {
    std::random_device random;
    std::string temp = temporary_stem(name);
    for (std::size_t i = 0; i < kRandomLength; ++i) {
        temp.push_back(kRandomChars[random() % kRandomChars.size()]);
    }
    return temp;
}

// The exact length matters as much as the prefix. For "a.json" the stem ".a.json.vv-" has 11
// bytes, so only entries of 23 bytes can match.
bool is_temporary_name(std::string_view entry, std::string_view stem) {
    return entry.size() == stem.size() + kRandomLength && entry.starts_with(stem) &&
           entry.substr(stem.size()).find_first_not_of(kRandomChars) == std::string_view::npos;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// A write may take only part of the bytes, so the span shrinks by what was taken until it is
// empty. On false, errno still holds the reason.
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
    // A slash would lead out of the folder, and a NUL would make c_str() end early and name a
    // different file.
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
            // The mask keeps the set-user-ID, set-group-ID and sticky bits along with the nine
            // permission bits. For a symbolic link keep_mode stays empty, so the file replacing it
            // gets new_mode.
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
    // O_EXCL refuses a name that is already taken, and only that error leads to another try with a
    // fresh name.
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
    // The code is passed by value, so the unlink can't overwrite the errno being reported.
    auto fail = [&](int code) {
        ::unlinkat(dir_fd, temp.c_str(), 0);
        return error(os_error_text(code));
    };
    if (!write_all(file.get(), bytes)) {
        return fail(errno);
    }
    // The umask may have removed bits at creation, so the old mode is set explicitly. This comes
    // after the writing, because a write can clear the set-user-ID and set-group-ID bits.
    if (keep_mode && ::fchmod(file.get(), *keep_mode) != 0) {
        return fail(errno);
    }
    // The data must be on disk before the rename, or a crash could leave the final name pointing
    // at incomplete contents.
    if (::fsync(file.get()) != 0) {
        return fail(errno);
    }
    // Closed by hand to see a late write error; release() keeps the UniqueFd from closing the same
    // number again.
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

void remove_stale_temporaries_at(int dir_fd, const std::string& name) {
    // A name of the kept length has the temporary names of every longer name that begins with it.
    if (name.size() >= kKeptNameBytes) {
        return;
    }
    // Listing needs a descriptor opened for reading; the caller's may be O_PATH.
    UniqueFd listing(::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) {
        return;
    }
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listing.get()));
    if (!dir) {
        return;
    }
    // The DIR now owns the descriptor and closedir closes it. Releasing it before fdopendir had
    // succeeded would leak it on failure.
    listing.release();
    const std::string stem = temporary_stem(name);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (is_temporary_name(entry->d_name, stem)) {
            stale.emplace_back(entry->d_name);
        }
    }
    // Deletion waits until the listing is finished, so the folder doesn't change under readdir.
    for (const std::string& temp : stale) {
        struct stat st {};
        if (::fstatat(dir_fd, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(dir_fd, temp.c_str(), 0);
        }
    }
}

} // namespace vv
