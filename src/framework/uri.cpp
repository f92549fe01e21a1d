/*
 * Splits URIs with GLib and answers two questions about them: which scheme one has, and whether it
 * belongs to a given origin. Both go through parse, so text it refuses has no scheme and matches
 * no origin.
 */
#include "framework/uri.hpp"

#include <glib.h>

namespace vv::fw {
namespace {

struct ParsedUri {
    std::string scheme;
    std::string host;
    int port = -1;
    bool has_userinfo = false;
};

// GLib lets through what a browser would refuse in a host; refuse it here too.
bool has_forbidden_host_char(const std::string& host) {
    if (g_hostname_is_ip_address(host.c_str())) {
        return false;
    }
    // The explicit length of 15 keeps the closing NUL in the set; it must change along with the
    // list.
    return host.find_first_of(std::string(" #/:<>?@[\\]^|%\0", 15)) != std::string::npos;
}

std::optional<ParsedUri> parse(std::string_view text) {
    const std::string copy(text);
    // This also refuses an embedded NUL, which would otherwise cut the text short at c_str()
    // below.
    for (const char c : copy) {
        if (static_cast<unsigned char>(c) <= 0x20 && c != ' ') {
            return std::nullopt;
        }
    }
    GUri* uri = g_uri_parse(copy.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) {
        return std::nullopt;
    }
    ParsedUri parts;
    parts.scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
    const char* host = g_uri_get_host(uri);
    parts.host = host ? host : "";
    parts.port = g_uri_get_port(uri);
    parts.has_userinfo = g_uri_get_userinfo(uri) != nullptr;
    g_uri_unref(uri);
    if (!parts.host.empty() && has_forbidden_host_char(parts.host)) {
        return std::nullopt;
    }
    for (auto* s : {&parts.scheme, &parts.host}) {
        for (auto& c : *s) {
            c = static_cast<char>(g_ascii_tolower(c));
        }
    }
    return parts;
}

} // namespace

std::optional<std::string> uri_scheme(std::string_view uri) {
    auto parts = parse(uri);
    if (!parts || parts->scheme.empty()) {
        return std::nullopt;
    }
    return parts->scheme;
}

bool is_same_origin(std::string_view uri, std::string_view origin) {
    auto page = parse(uri);
    auto want = parse(origin);
    if (!page || !want || want->host.empty()) {
        return false;
    }
    return !page->has_userinfo && page->scheme == want->scheme && page->host == want->host &&
           page->port == want->port;
}

} // namespace vv::fw
