/*
 * Answers asset keys from a folder on disk by giving make_asset_protocol a reader of its own. The
 * folder is opened once, and each request opens its file relative to that descriptor and reads it
 * afresh. Nothing is kept between requests, so the cost of opening and reading is part of every
 * answer.
 */
#include "disk_asset_protocol.hpp"

#include "context/asset_protocol.hpp"
#include "core/unique_fd.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vv::bench {
namespace {

// Checks the key part by part: "/a/../b" is refused at its second part, while "/..a" passes
// because only a part that is exactly ".." counts. A lone "/" names no file.
bool names_file_below(std::string_view key) {
    if (key.size() < 2 || key.front() != '/') {
        return false;
    }
    std::size_t start = 1;
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos) {
            end = key.size();
        }
        if (key.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The whole regular file at `key`, or nothing when there is none (a folder counts as none).
std::optional<std::vector<std::uint8_t>> read_asset(int dir, const std::string& key) {
    if (!names_file_below(key)) {
        return std::nullopt;
    }
    // Skipping the leading slash matters: openat ignores the folder when it is given an absolute
    // path.
    UniqueFd fd(::openat(dir, key.c_str() + 1, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw std::runtime_error("read " + key + ": " + std::strerror(errno));
        }
        if (got == 0) {
            // The file ended before the size fstat gave; the resize below cuts off the unfilled
            // rest.
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

fw::AssetProtocol make_disk_asset_protocol(const AppContext& context, const std::filesystem::path& dist) {
    // Shared, so that copies of the reader below use one open folder.
    auto dir = std::make_shared<UniqueFd>(::open(dist.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!*dir) {
        throw std::runtime_error("cannot open " + dist.string() + ": " + std::strerror(errno));
    }
    // The product's own lookup, policies and headers; only where the bytes come from differs.
    return make_asset_protocol(context, [dir](const std::string& key) -> AssetRead {
        auto bytes = read_asset(dir->get(), key);
        if (!bytes) {
            return std::nullopt;
        }
        return Result<std::vector<std::uint8_t>>(std::move(bytes).value());
    });
}

} // namespace vv::bench
