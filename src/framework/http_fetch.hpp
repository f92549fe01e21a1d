#pragma once
// One HTTP GET for the updater over libcurl: the system's certificate store, the proxy from the environment,
// extra request headers, a time-out, a size limit and the body's progress. Blocks; run it on the pool. No
// GTK here.

#include "core/result.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vv::fw {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    HttpHeaders headers;
    // The whole transfer; none means only the connection and stall limits hold.
    std::optional<std::chrono::milliseconds> timeout;
    // Release builds: https only, also after redirects. Test builds may fetch plain http from loopback.
    bool https_only = true;
    std::size_t max_bytes = 1 << 20;
};

struct HttpProgress {
    // Once the answer's headers are in: its announced length, if any.
    std::function<void(std::optional<std::uint64_t> content_length)> started;
    std::function<void(std::size_t chunk_length)> chunk;
};

struct HttpResponse {
    long status = 0;
    std::vector<std::uint8_t> body;
};

// A header name is an HTTP token and a value holds no line breaks or other control characters.
bool is_valid_header(const std::string& name, const std::string& value);

// Answers any status; fails on transport errors, a body over max_bytes or a refused URL. Progress is reported
// for successful (2xx) answers only.
Result<HttpResponse> http_get(const HttpRequest& request, const HttpProgress& progress = {});

// The URL rule of http_get, on its own: https, or in test builds http on a loopback host.
Status check_fetch_url(const std::string& url, bool https_only);

} // namespace vv::fw
