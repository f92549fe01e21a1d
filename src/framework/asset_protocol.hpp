#pragma once
// What the app scheme (vadivari://localhost) asks of the application: an answer for a request path. The
// framework owns the scheme registration and hands every request of the main window's web view to this
// function; the embedded asset set fills it in (lookup, fallback, media type, CSP header, decompression). No
// GTK here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vv::fw {

struct AssetResponse {
    int status = 200;
    std::string mime_type; // e.g. "text/html"
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

// `path` is the request URI's path, percent-decoded, always starting with "/".
using AssetProtocol = std::function<AssetResponse(std::string_view path)>;

} // namespace vv::fw
