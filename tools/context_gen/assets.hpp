#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vvgen {

struct AssetEntry {
    std::string key; // "/" + the path relative to the dist folder
    std::size_t offset = 0;
    std::size_t size = 0; // of the Brotli stream in the pool
};

// The dist folder as the executable carries it: every file a complete Brotli stream in one pool, identical
// files sharing one stream; the CSP hash of every script in key order; the inline-script hashes of every HTML
// page.
struct AssetBundle {
    std::vector<AssetEntry> entries; // sorted by key, byte for byte
    std::vector<std::uint8_t> pool;
    std::vector<std::string> script_hashes;
    std::map<std::string, std::vector<std::string>> page_hashes;
};

AssetBundle bundle_assets(const std::filesystem::path& dist);

// "'sha256-" + Base64(SHA-256(bytes)) + "'".
std::string csp_hash(std::span<const std::uint8_t> bytes);

// The contents of the page's script elements that have no src attribute.
std::vector<std::string> inline_scripts(std::string_view html);

} // namespace vvgen
