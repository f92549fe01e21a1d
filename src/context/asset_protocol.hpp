#pragma once
// The embedded assets as the app scheme serves them: request path to key, the fallbacks, the media type, and
// the headers (the window's origin on every answer, the content security policy with the script hashes on
// HTML).

#include "context/app_context.hpp"
#include "core/result.hpp"
#include "framework/asset_protocol.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

// Receives one line per lookup miss (the framework's debug log); nothing is logged without it.
using AssetDebugLog = std::function<void(std::string_view line)>;

// One asset's bytes: none when there is no asset under the key, an error (answered with status 500) when it
// is there but cannot be read.
using AssetRead = std::optional<Result<std::vector<std::uint8_t>>>;
using AssetReader = std::function<AssetRead(const std::string& key)>;

// The bytes of decompressed bodies beyond the page's entry set that the embedded protocol keeps: the lazily
// loaded chunks a session asks for, without keeping every font and image of the set.
inline constexpr std::size_t kAssetBodyLimit = 2u << 20;

// The answer function for the main window's requests, over the embedded assets. It copies what it needs from
// the context, so it may outlive it, and it is safe to call from any thread. Decompressed bodies are kept:
// the page's entry set (the page shell and what it names) for good, others up to `body_limit` bytes.
fw::AssetProtocol make_asset_protocol(const AppContext& context, AssetDebugLog debug_log = {});
fw::AssetProtocol make_asset_protocol(const AppContext& context, std::size_t body_limit,
                                      AssetDebugLog debug_log = {});

// The same lookup order, media types and headers over another source of bytes (the benchmark's dist folder);
// `read` must be safe to call from any thread.
fw::AssetProtocol make_asset_protocol(const AppContext& context, AssetReader read,
                                      AssetDebugLog debug_log = {});

// Decodes percent escapes of a request URI's path (a malformed escape stays as written) and makes the result
// well-formed UTF-8. For the scheme handler, which hands the protocol decoded paths.
std::string decode_request_path(std::string_view raw_path);

// The table key that a decoded request path names first: "/" and "" give "/index.html"; "/" and "\" both
// separate segments; empty and "." segments are dropped; ".." stays (and then names no asset).
std::string asset_key_for_path(std::string_view decoded_path);

// Recognisable content decides (images, fonts, icons, WebAssembly); otherwise the key's extension.
std::string media_type_for(std::string_view key, std::span<const std::uint8_t> content);

// The policy with the hashes appended to script-src after its own sources.
std::string csp_with_hashes(std::string_view csp, std::span<const std::string> hashes);

} // namespace vv
