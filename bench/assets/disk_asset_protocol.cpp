#include "disk_asset_protocol.hpp"

#include "context/asset_protocol.hpp"
#include "core/utf8.hpp"
#include "unique_fd.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vv::bench {
namespace {

struct DiskAssets {
    UniqueFd dir;
    std::map<std::string, std::string, std::less<>> page_policies;
    std::string origin;
};

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A key names a file below the folder only when it starts with "/" and has no ".." segment; the table never
// holds such a key, so refusing it gives the same outcome as the embedded lookup.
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
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

fw::AssetResponse answer(const DiskAssets& served, const std::string& key, std::vector<std::uint8_t> bytes) {
    fw::AssetResponse response;
    response.headers.emplace_back("Access-Control-Allow-Origin", served.origin);
    response.mime_type = media_type_for(key, bytes);
    if (ends_with(key, ".html")) {
        if (auto it = served.page_policies.find(key); it != served.page_policies.end()) {
            response.headers.emplace_back("Content-Security-Policy", it->second);
        }
    }
    response.body = std::move(bytes);
    return response;
}

} // namespace

fw::AssetProtocol make_disk_asset_protocol(const AppContext& context, const std::filesystem::path& dist) {
    auto served = std::make_shared<DiskAssets>();
    served->dir.reset(::open(dist.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!served->dir) {
        throw std::runtime_error("cannot open " + dist.string() + ": " + std::strerror(errno));
    }
    served->origin = context.app_origin;
    // The same policy per page as the embedded protocol works out at start.
    for (const auto& asset : context.assets.table) {
        if (!ends_with(asset.key, ".html")) {
            continue;
        }
        std::vector<std::string> hashes = context.assets.script_hashes;
        if (auto it = context.assets.page_hashes.find(std::string(asset.key));
            it != context.assets.page_hashes.end()) {
            hashes.insert(hashes.end(), it->second.begin(), it->second.end());
        }
        served->page_policies.emplace(std::string(asset.key), csp_with_hashes(context.csp, hashes));
    }
    return [served](std::string_view path) -> fw::AssetResponse {
        const std::string key = asset_key_for_path(lossy_utf8(path));
        const std::array<std::string, 4> candidates = {key, key + ".html", key + "/index.html",
                                                       "/index.html"};
        for (const auto& candidate : candidates) {
            if (auto bytes = read_asset(served->dir.get(), candidate)) {
                return answer(*served, candidate, std::move(bytes).value());
            }
        }
        fw::AssetResponse missing;
        missing.status = 404;
        missing.mime_type = "text/plain";
        missing.headers.emplace_back("Access-Control-Allow-Origin", served->origin);
        return missing;
    };
}

} // namespace vv::bench
