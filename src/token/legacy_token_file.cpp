/*
 * Reads a token from a small text file and deletes that file on request. read_legacy gathers the
 * bytes up to a limit, checks that they are UTF-8 and only then trims them, because trimming
 * compares whole encoded characters. Each refusal looks the same to the caller: no value. Deletion
 * is a separate call, so the caller decides when the file may go.
 */
#include "token/legacy_token_file.hpp"

#include "core/os_error.hpp"
#include "core/utf8.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vv::token {
namespace {

// A token is at most 256 bytes; a file far larger than that is not one.
constexpr std::size_t kMaxLegacyBytes = std::size_t{64} * 1024;

// UTF-8 forms of the White_Space code points above ASCII.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool ascii_space(char c) {
    // The range from tab to carriage return is bytes 9 to 13, so it also covers line feed,
    // vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::size_t leading_space(std::string_view text) {
    if (text.empty())
        return 0;
    if (ascii_space(text.front()))
        return 1;
    for (auto space : kWideSpaces) {
        if (text.starts_with(space))
            return space.size();
    }
    return 0;
}

std::size_t trailing_space(std::string_view text) {
    if (text.empty())
        return 0;
    if (ascii_space(text.back()))
        return 1;
    // Each entry starts with a UTF-8 lead byte, so in valid text a match at the end is a whole
    // character, never the tail of another one.
    for (auto space : kWideSpaces) {
        if (text.ends_with(space))
            return space.size();
    }
    return 0;
}

} // namespace

std::filesystem::path legacy_token_path(const std::filesystem::path& app_data_dir) {
    return app_data_dir / "device-token";
}

std::string_view trim_unicode_whitespace(std::string_view text) {
    // Zero ends the loop and is also the answer for empty text, so blank input shrinks to an empty
    // view. The result points into the caller's bytes.
    while (std::size_t n = leading_space(text)) {
        text.remove_prefix(n);
    }
    while (std::size_t n = trailing_space(text)) {
        text.remove_suffix(n);
    }
    return text;
}

std::optional<std::string> read_legacy(const std::filesystem::path& path) {
    // No links and no blocking on a FIFO: the file is only ever a small regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    // The check uses the open descriptor, so it describes the very file that is read, even if the
    // path changes meanwhile.
    bool readable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (readable) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The negative case is tested first, so the cast sees only real counts. Exactly 65536
        // bytes pass; one more is refused before it is appended.
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > kMaxLegacyBytes) {
            readable = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!readable || !is_valid_utf8(bytes)) {
        return std::nullopt;
    }
    const auto trimmed = trim_unicode_whitespace(bytes);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // Copied because the trimmed view points into the local buffer.
    return std::string(trimmed);
}

Status remove_file_ignoring_not_found(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return ok();
    }
    return error(os_error_text(errno));
}

} // namespace vv::token
