/*
 * Performs one blocking GET through libcurl's easy interface and gathers the body in memory.
 * http_get checks the URL and the headers before anything is sent, then curl_easy_perform calls
 * on_body for each piece that arrives. A Transfer on http_get's stack is the state they share: it
 * carries the limit and the progress callbacks in, and the body and the too-large mark out. The
 * start of the answer is announced at the first piece, or after the transfer when there was none.
 */
#include "framework/http_fetch.hpp"

#include <curl/curl.h>
#include <glib.h>
#include <memory>
#include <mutex>

namespace vv::fw {
namespace {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
// Frees the whole list from its head, so owning the head is enough.
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Requests may start on several threads at once; call_once lets one of them initialise libcurl
// while the others wait.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The pointers are borrowed from http_get and stay valid because curl calls back only inside
// curl_easy_perform. `started` means the answer has been looked at, even if no callback was made.
struct Transfer {
    CURL* handle = nullptr;
    const HttpProgress* progress = nullptr;
    std::size_t max_bytes = 0;
    std::vector<std::uint8_t> body;
    bool started = false;
    bool too_large = false;
};

// The status stays 0, hence unsuccessful, when no answer came. 204 counts as success, 304 does
// not.
bool successful(CURL* handle) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

void announce(Transfer& t) {
    if (t.started) {
        return;
    }
    t.started = true;
    if (!t.progress->started || !successful(t.handle)) {
        return;
    }
    // curl reports -1 for an unknown length, which becomes nullopt; an announced length of 0 is
    // passed on as 0.
    curl_off_t length = -1;
    curl_easy_getinfo(t.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.progress->started(length >= 0 ? std::optional<std::uint64_t>(std::uint64_t(length)) : std::nullopt);
}

// The limit is tested before the piece is stored. With max_bytes 1000 and 900 held, a piece of 100
// still fits and one of 101 stops the transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    announce(t);
    if (t.body.size() + n > t.max_bytes) {
        t.too_large = true;
        return 0; // aborts the transfer
    }
    t.body.insert(t.body.end(), data, data + n);
    // Bodies of error answers are collected as well, but not counted as progress.
    if (t.progress->chunk && n > 0 && successful(t.handle)) {
        t.progress->chunk(n);
    }
    return n;
}

bool is_loopback_host(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

} // namespace

bool is_valid_header(const std::string& name, const std::string& value) {
    if (name.empty()) {
        return false;
    }
    for (const unsigned char c : name) {
        const bool token =
            g_ascii_isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
        if (!token) {
            return false;
        }
    }
    // Line breaks would let a value start another header. Unsigned bytes keep those from 0x80 up
    // from looking negative and failing the test; an empty value passes.
    for (const unsigned char c : value) {
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            return false;
        }
    }
    return true;
}

Status check_fetch_url(const std::string& url, bool https_only) {
    GUri* parsed = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!parsed) {
        return error("not a valid URL: " + url);
    }
    // Both parts are copied because the getters return strings owned by the GUri, which is freed
    // just below.
    std::string scheme = g_uri_get_scheme(parsed) ? g_uri_get_scheme(parsed) : "";
    const std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
    g_uri_unref(parsed);
    for (auto& c : scheme) {
        c = char(g_ascii_tolower(c));
    }
    if (host.empty()) {
        return error("not a valid URL: " + url);
    }
    if (scheme == "https" || (!https_only && scheme == "http" && is_loopback_host(host))) {
        return ok();
    }
    return error("the updater only fetches over https: " + url);
}

Result<HttpResponse> http_get(const HttpRequest& request, const HttpProgress& progress) {
    if (auto allowed = check_fetch_url(request.url, request.https_only); !allowed) {
        return std::move(allowed).take_error();
    }
    global_init();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        return error("cannot start an HTTP request");
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& [name, value] : request.headers) {
        if (!is_valid_header(name, value)) {
            return error("invalid request header: " + name);
        }
        const std::string line = name + ": " + value;
        // curl copies the line. On failure it returns null and the old list still belongs to
        // `headers`; on success the old head is part of `grown`, so it is released, not freed,
        // before the reset.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) {
            return error("cannot start an HTTP request");
        }
        (void)headers.release();
        headers.reset(grown);
    }

    Transfer transfer;
    transfer.handle = handle.get();
    transfer.progress = &progress;
    transfer.max_bytes = request.max_bytes;
    CURL* h = handle.get();
    // The same set applies to redirects, so an https-only request cannot be led on to plain http.
    const char* protocols = request.https_only ? "https" : "http,https";
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // Keeps curl from using signals for time-outs, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    // A transfer that stalls for a minute is given up.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "vadivari-updater");
    if (request.timeout) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
    }

    const CURLcode code = curl_easy_perform(h);
    // Tested before the curl code, since stopping in on_body also makes curl fail, with a less
    // telling message.
    if (transfer.too_large) {
        return error("the answer from " + request.url + " is larger than expected");
    }
    if (code != CURLE_OK) {
        return error("the request to " + request.url + " failed: " + curl_easy_strerror(code));
    }
    // Does nothing if a piece of body came; an empty answer is announced only here.
    announce(transfer);
    HttpResponse response;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

} // namespace vv::fw
