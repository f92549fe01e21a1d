#pragma once
// The floor of the asset benchmark: the app scheme's answers read from the dist folder on every request, with
// the embedded protocol's lookup order, media types and headers. Benchmark code, not served by the shell.

#include "context/app_context.hpp"
#include "framework/asset_protocol.hpp"

#include <filesystem>

namespace vv::bench {

// Takes the policy, the script hashes and the origin from the context; throws when `dist` cannot be opened.
// The answer function keeps the folder open and is safe to call from any thread.
fw::AssetProtocol make_disk_asset_protocol(const AppContext& context, const std::filesystem::path& dist);

} // namespace vv::bench
