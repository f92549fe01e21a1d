/*
 * Turns a request path into a response with status, media type, headers and body. The path is
 * normalised to a key, a short list of candidate keys is tried against a reader, and the first hit
 * goes to answer. The embedded reader puts a cache of decompressed bodies in front of the Brotli
 * table; another reader can be passed in instead. Page policies are computed once when the
 * protocol is made, so requests only look them up.
 */
#include "context/asset_protocol.hpp"

#include "context/asset_cache.hpp"
#include "context/brotli_blob.hpp"
#include "core/utf8.hpp"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace vv {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool starts_with_bytes(std::span<const std::uint8_t> content, std::string_view prefix, std::size_t at = 0) {
    // The length is checked before memcmp, so content shorter than the signature is a plain
    // mismatch and never read past its end.
    return content.size() >= at + prefix.size() &&
           std::memcmp(content.data() + at, prefix.data(), prefix.size()) == 0;
}

// Compares leading signature bytes and returns an empty string when none match, which sends
// media_type_for on to the extension. The sv literals are needed because several signatures
// contain zero bytes: a view built from a plain C string would stop at the first one, and an empty
// prefix matches everything.
std::string sniff_media_type(std::span<const std::uint8_t> content) {
    using namespace std::string_view_literals;
    if (starts_with_bytes(content, "\x89PNG\r\n\x1a\n"sv))
        return "image/png";
    if (starts_with_bytes(content, "\xff\xd8\xff"sv))
        return "image/jpeg";
    if (starts_with_bytes(content, "GIF87a"sv) || starts_with_bytes(content, "GIF89a"sv))
        return "image/gif";
    // RIFF is a container shared with other formats such as WAV, so the form name at offset 8 has
    // to match too.
    if (starts_with_bytes(content, "RIFF"sv) && starts_with_bytes(content, "WEBP"sv, 8))
        return "image/webp";
    if (starts_with_bytes(content, "wOFF"sv) || starts_with_bytes(content, "wOF2"sv))
        return "application/font-woff";
    if (starts_with_bytes(content, "\x00\x01\x00\x00\x00"sv) || starts_with_bytes(content, "OTTO"sv)) {
        return "application/font-sfnt";
    }
    if (starts_with_bytes(content, "\x00\x00\x01\x00"sv))
        return "image/vnd.microsoft.icon";
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the "a" of "asm" would become part of the escape.
    if (starts_with_bytes(content, "\x00"
                                   "asm"sv))
        return "application/wasm";
    return {};
}

std::string media_type_from_extension(std::string_view key) {
    static const std::map<std::string_view, std::string_view> by_extension = {
        {"html", "text/html"},
        {"htm", "text/html"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"css", "text/css"},
        {"svg", "image/svg+xml"},
        {"ico", "image/vnd.microsoft.icon"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"txt", "text/plain"},
        {"png", "image/png"},
        {"webp", "image/webp"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"woff", "application/font-woff"},
        {"woff2", "application/font-woff"},
        {"ttf", "application/font-sfnt"},
        {"otf", "application/font-sfnt"},
        {"wasm", "application/wasm"},
    };
    const auto slash = key.find_last_of('/');
    // Only the last segment is searched for a dot, so "/v1.2/readme" has no extension and falls to
    // the default type. The lookup is case-sensitive: "PNG" is not found.
    const auto name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string_view::npos) {
        if (auto it = by_extension.find(name.substr(dot + 1)); it != by_extension.end()) {
            return std::string(it->second);
        }
    }
    return "application/octet-stream";
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// What the protocol keeps: where the bytes come from and one policy text per page.
struct ServedAssets {
    AssetReader read;
    std::map<std::string, std::string, std::less<>> page_policies;
    std::string origin;
    AssetDebugLog debug_log;
};

// Builds the response for the candidate key that was found, not the one requested, so a request
// that fell back to "/index.html" gets that page's type and policy. The origin header is added
// before the error branch, so failures carry it as well.
fw::AssetResponse answer(const ServedAssets& served, const std::string& key,
                         Result<std::vector<std::uint8_t>> bytes) {
    fw::AssetResponse response;
    response.headers.emplace_back("Access-Control-Allow-Origin", served.origin);
    if (!bytes) {
        // Answer rather than leave the request open.
        response.status = 500;
        response.mime_type = "text/plain";
        const std::string& text = bytes.error();
        response.body.assign(text.begin(), text.end());
        return response;
    }
    // Must run before the bytes are moved into the body below, because the type is read from their
    // first bytes.
    response.mime_type = media_type_for(key, *bytes);
    if (ends_with(key, ".html")) {
        if (auto it = served.page_policies.find(key); it != served.page_policies.end()) {
            response.headers.emplace_back("Content-Security-Policy", it->second);
        }
    }
    response.body = std::move(bytes).value();
    return response;
}

// The page shell and what it loads at once; a shell that cannot be read pins only itself.
std::set<std::string, std::less<>> page_entry_keys(const EmbeddedAssetSet& assets) {
    const std::string shell_key = "/index.html";
    const EmbeddedAsset* shell = assets.find(shell_key);
    if (!shell) {
        // With no shell nothing is pinned, and every body competes for the byte limit.
        return {};
    }
    auto html = decompress_brotli(shell->brotli);
    if (!html) {
        return {shell_key};
    }
    const std::string_view text(reinterpret_cast<const char*>(html->data()), html->size());
    // Links that name no asset in the table are left out, so the pinned set holds only keys that
    // can be served.
    return entry_keys(shell_key, text,
                      [&assets](std::string_view key) { return assets.find(key) != nullptr; });
}

} // namespace

// Decodes in a single pass: "%41" becomes 4 * 16 + 1 = 65, "A", while "%2541" becomes "%41" and is
// not decoded again. UTF-8 repair waits until the end because one character may span several
// escapes, as in "%C3%A9".
std::string decode_request_path(std::string_view raw_path) {
    std::string bytes;
    bytes.reserve(raw_path.size());
    for (std::size_t i = 0; i < raw_path.size(); ++i) {
        // Both digits must lie inside the path, so a trailing "%4" is copied as written.
        if (raw_path[i] == '%' && i + 2 < raw_path.size()) {
            const int high = hex_value(raw_path[i + 1]);
            const int low = hex_value(raw_path[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.push_back(raw_path[i]);
    }
    return lossy_utf8(bytes);
}

// "/docs/" and "docs" both give "/docs", and "a//./b\c" gives "/a/b/c". A path made only of
// dropped segments, such as "//", gives an empty key; the protocol's "/index.html" candidates then
// answer it.
std::string asset_key_for_path(std::string_view path) {
    if (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path.empty()) {
        return "/index.html";
    }
    if (path.front() == '/') {
        path.remove_prefix(1);
    }
    std::string key;
    key.reserve(path.size() + 1);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const auto segment = path.substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            key.push_back('/');
            key.append(segment);
        }
        // When no separator is left, end is the path's size, so this steps past it and ends the
        // loop.
        start = end + 1;
    }
    return key;
}

std::string media_type_for(std::string_view key, std::span<const std::uint8_t> content) {
    if (auto sniffed = sniff_media_type(content); !sniffed.empty()) {
        return sniffed;
    }
    return media_type_from_extension(key);
}

// Splits the policy at "; " and rebuilds it, so "default-src 'self'; script-src 'self'" with hash
// H ends in "script-src 'self' H". A policy without script-src comes back without hashes.
std::string csp_with_hashes(std::string_view csp, std::span<const std::string> hashes) {
    std::string out;
    out.reserve(csp.size() + hashes.size() * 54);
    std::size_t start = 0;
    while (start <= csp.size()) {
        std::size_t end = csp.find("; ", start);
        if (end == std::string_view::npos) {
            end = csp.size();
        }
        const auto directive = csp.substr(start, end - start);
        if (!out.empty()) {
            out.append("; ");
        }
        out.append(directive);
        // The space in the prefix keeps script-src-elem and script-src-attr from matching.
        if (directive == "script-src" || directive.starts_with("script-src ")) {
            for (const auto& hash : hashes) {
                out.push_back(' ');
                out.append(hash);
            }
        }
        start = end + 2;
    }
    return out;
}

fw::AssetProtocol make_asset_protocol(const AppContext& context, AssetDebugLog debug_log) {
    return make_asset_protocol(context, kAssetBodyLimit, std::move(debug_log));
}

fw::AssetProtocol make_asset_protocol(const AppContext& context, std::size_t body_limit,
                                      AssetDebugLog debug_log) {
    // The table holds views into the executable's constant data, so the copy stays valid.
    auto cache = std::make_shared<AssetBodyCache>(page_entry_keys(context.assets), body_limit);
    // The cache is held by shared pointer because std::function copies its target: every copy of
    // the reader then uses the same cache.
    AssetReader embedded = [assets = context.assets, cache](const std::string& key) -> AssetRead {
        if (AssetBody kept = cache->find(key)) {
            // The response owns and may move its bytes, so it gets a copy and the kept body stays
            // unchanged.
            return Result<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(*kept));
        }
        const EmbeddedAsset* asset = assets.find(key);
        if (!asset) {
            return std::nullopt;
        }
        // Runs outside the cache's lock, so a slow decode does not hold up other requests; the
        // price is that two threads may decode the same asset.
        auto bytes = decompress_brotli(asset->brotli);
        if (!bytes) {
            // Cannot happen with a table the generator wrote and checked.
            return Result<std::vector<std::uint8_t>>(error("embedded asset " + key + " is damaged"));
        }
        auto body = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes).value());
        // keep may decline a body over the limit or one already held, so the answer is made from
        // the local body, not from the cache.
        cache->keep(key, body);
        return Result<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(*body));
    };
    return make_asset_protocol(context, std::move(embedded), std::move(debug_log));
}

fw::AssetProtocol make_asset_protocol(const AppContext& context, AssetReader read, AssetDebugLog debug_log) {
    auto served = std::make_shared<ServedAssets>();
    served->read = std::move(read);
    served->origin = context.app_origin;
    served->debug_log = std::move(debug_log);
    for (const auto& asset : context.assets.table) {
        if (!ends_with(asset.key, ".html")) {
            continue;
        }
        // A fresh copy for each page, so the inline script hashes of one page do not allow those
        // scripts on another.
        std::vector<std::string> hashes = context.assets.script_hashes;
        if (auto it = context.assets.page_hashes.find(std::string(asset.key));
            it != context.assets.page_hashes.end()) {
            hashes.insert(hashes.end(), it->second.begin(), it->second.end());
        }
        served->page_policies.emplace(std::string(asset.key), csp_with_hashes(context.csp, hashes));
    }
    // The shared state is not modified after this point, which lets concurrent requests read it
    // without a lock.
    return [served](std::string_view path) -> fw::AssetResponse {
        const std::string key = asset_key_for_path(lossy_utf8(path));
        // Order decides: "/about" tries "/about", "/about.html", "/about/index.html" and then the
        // shell, so an unknown path is answered with the page shell instead of a 404.
        const std::array<std::string, 4> candidates = {key, key + ".html", key + "/index.html",
                                                       "/index.html"};
        for (const auto& candidate : candidates) {
            // A read error also counts as found: it ends the search with status 500 and does not
            // fall through to the shell.
            if (auto bytes = served->read(candidate)) {
                return answer(*served, candidate, std::move(*bytes));
            }
            if (served->debug_log) {
                served->debug_log("asset not found: " + candidate);
            }
        }
        // Only a table without the page shell gets here, which the generator refuses to write.
        fw::AssetResponse missing;
        missing.status = 404;
        missing.mime_type = "text/plain";
        missing.headers.emplace_back("Access-Control-Allow-Origin", served->origin);
        return missing;
    };
}

} // namespace vv
