// The rounds of the asset benchmark, run by assets_bench (one process per cold round). Each mode prints
// "name value" lines and asserts nothing about time.
//
//   asset_rounds info                     sizes of the embedded set and of the page's files in it
//   asset_rounds check DIST               every answer from DIST equals the embedded one (exit 1 when not)
//   asset_rounds warm DIST ROUNDS         ROUNDS timed rounds of each way, alternating, after one uncounted
//                                         round; a third way decodes the set on every request (as before its
//                                         bodies were kept)
//   asset_rounds first embedded|disk DIST cached|uncached
//                                         the first round after start; uncached: the page's blobs in this
//                                         executable and its files in DIST leave memory first
//
// A round serves every HTML, JavaScript and CSS key of the table once, as loading the whole page asks for
// them.

#include "context/app_context.hpp"
#include "context/asset_protocol.hpp"
#include "context/brotli_blob.hpp"
#include "disk_asset_protocol.hpp"
#include "page_cache.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vv::fw::AssetProtocol;
using vv::fw::AssetResponse;

bool is_page_key(std::string_view key) {
    return key.ends_with(".html") || key.ends_with(".js") || key.ends_with(".css");
}

std::vector<const vv::EmbeddedAsset*> page_assets(const vv::AppContext& context) {
    std::vector<const vv::EmbeddedAsset*> page;
    for (const auto& asset : context.assets.table) {
        if (is_page_key(asset.key)) {
            page.push_back(&asset);
        }
    }
    if (page.empty()) {
        throw std::runtime_error("the embedded set holds no HTML, JavaScript or CSS");
    }
    return page;
}

// The bytes answered, so that nothing of the work can be left out.
std::size_t serve_round(const AssetProtocol& protocol, const std::vector<const vv::EmbeddedAsset*>& page) {
    std::size_t bytes = 0;
    for (const auto* asset : page) {
        const AssetResponse response = protocol(asset->key);
        if (response.status != 200) {
            throw std::runtime_error("no answer for " + std::string(asset->key));
        }
        bytes += response.body.size();
    }
    return bytes;
}

double time_round_ms(const AssetProtocol& protocol, const std::vector<const vv::EmbeddedAsset*>& page) {
    const auto start = std::chrono::steady_clock::now();
    serve_round(protocol, page);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print(const char* name, double value) {
    std::printf("%s %.6f\n", name, value);
}

int info(const vv::AppContext& context) {
    std::set<const std::uint8_t*> blobs;
    std::size_t compressed = 0, decompressed = 0;
    for (const auto& asset : context.assets.table) {
        auto bytes = vv::decompress_brotli(asset.brotli);
        if (!bytes.ok()) {
            throw std::runtime_error(std::string(asset.key) + ": " + bytes.error());
        }
        decompressed += bytes.value().size();
        if (blobs.insert(asset.brotli.data()).second) {
            compressed += asset.brotli.size();
        }
    }
    std::size_t page_compressed = 0, page_decompressed = 0;
    const auto page = page_assets(context);
    for (const auto* asset : page) {
        page_compressed += asset->brotli.size();
        page_decompressed += vv::decompress_brotli(asset->brotli).value().size();
    }
    print("entries", static_cast<double>(context.assets.table.size()));
    print("blobs", static_cast<double>(blobs.size()));
    print("compressed_bytes", static_cast<double>(compressed));
    print("decompressed_bytes", static_cast<double>(decompressed));
    print("page_keys", static_cast<double>(page.size()));
    print("page_compressed_bytes", static_cast<double>(page_compressed));
    print("page_bytes", static_cast<double>(page_decompressed));
    return 0;
}

std::string describe_difference(const AssetResponse& embedded, const AssetResponse& disk) {
    if (embedded.status != disk.status) {
        return "status " + std::to_string(embedded.status) + " against " + std::to_string(disk.status);
    }
    if (embedded.mime_type != disk.mime_type) {
        return "media type " + embedded.mime_type + " against " + disk.mime_type;
    }
    if (embedded.headers != disk.headers) {
        return "headers";
    }
    if (embedded.body != disk.body) {
        return "content (" + std::to_string(embedded.body.size()) + " against " +
               std::to_string(disk.body.size()) + " bytes)";
    }
    return {};
}

// The floor is only a floor if it answers exactly what the embedded set answers.
int check(const vv::AppContext& context, const fs::path& dist) {
    const AssetProtocol embedded = vv::make_asset_protocol(context);
    const AssetProtocol disk = vv::bench::make_disk_asset_protocol(context, dist);
    std::vector<std::string> paths = {"/", "/chat", "/settings", "/assets/", "/assets/nao-existe.js"};
    for (const auto& asset : context.assets.table) {
        paths.emplace_back(asset.key);
    }
    int differences = 0;
    for (const auto& path : paths) {
        if (const std::string difference = describe_difference(embedded(path), disk(path));
            !difference.empty()) {
            std::fprintf(stderr, "%s: %s differs from the embedded set: %s\n", dist.c_str(), path.c_str(),
                         difference.c_str());
            ++differences;
        }
    }
    if (differences) {
        std::fprintf(stderr, "rebuild (the dist folder changed since the embedded set was generated)\n");
        return 1;
    }
    print("checked_paths", static_cast<double>(paths.size()));
    return 0;
}

// The embedded set as it was served before its bodies were kept: decoded on every request.
AssetProtocol make_decoding_protocol(const vv::AppContext& context) {
    return vv::make_asset_protocol(context,
                                   [assets = context.assets](const std::string& key) -> vv::AssetRead {
                                       const vv::EmbeddedAsset* asset = assets.find(key);
                                       if (!asset) {
                                           return std::nullopt;
                                       }
                                       return vv::decompress_brotli(asset->brotli);
                                   });
}

int warm(const vv::AppContext& context, const fs::path& dist, int rounds) {
    const auto page = page_assets(context);
    const AssetProtocol embedded = vv::make_asset_protocol(context);
    const AssetProtocol decoding = make_decoding_protocol(context);
    const AssetProtocol disk = vv::bench::make_disk_asset_protocol(context, dist);
    serve_round(embedded, page);
    serve_round(decoding, page);
    serve_round(disk, page);
    std::vector<double> embedded_ms, decoding_ms, disk_ms;
    for (int i = 0; i < rounds; ++i) {
        // Alternating the order keeps drift (clock, other load) off one side.
        if (i % 2) {
            disk_ms.push_back(time_round_ms(disk, page));
            decoding_ms.push_back(time_round_ms(decoding, page));
            embedded_ms.push_back(time_round_ms(embedded, page));
        } else {
            embedded_ms.push_back(time_round_ms(embedded, page));
            decoding_ms.push_back(time_round_ms(decoding, page));
            disk_ms.push_back(time_round_ms(disk, page));
        }
    }
    print("embedded_median_ms", median(embedded_ms));
    print("embedded_fastest_ms", *std::min_element(embedded_ms.begin(), embedded_ms.end()));
    print("decoding_median_ms", median(decoding_ms));
    print("decoding_fastest_ms", *std::min_element(decoding_ms.begin(), decoding_ms.end()));
    print("disk_median_ms", median(disk_ms));
    print("disk_fastest_ms", *std::min_element(disk_ms.begin(), disk_ms.end()));
    return 0;
}

int first(const vv::AppContext& context, std::string_view way, const fs::path& dist, std::string_view cache) {
    if ((way != "embedded" && way != "disk") || (cache != "cached" && cache != "uncached")) {
        throw std::runtime_error("first: embedded or disk, then the folder, then cached or uncached");
    }
    const auto page = page_assets(context);
    const AssetProtocol protocol = way == "embedded" ? vv::make_asset_protocol(context)
                                                     : vv::bench::make_disk_asset_protocol(context, dist);
    std::vector<std::span<const std::byte>> blobs;
    std::vector<fs::path> files;
    for (const auto* asset : page) {
        blobs.push_back(std::as_bytes(asset->brotli));
        files.push_back(dist / std::string(asset->key).substr(1));
    }
    if (cache == "uncached") {
        // Loading the program reads far ahead in the file (the pool as well, with a large read-ahead), so the
        // blobs are dropped here rather than by the caller; all of them, since a neighbour still mapped would
        // keep a shared cache folio in memory.
        std::vector<std::span<const std::byte>> pool;
        for (const auto& asset : context.assets.table) {
            pool.push_back(std::as_bytes(asset.brotli));
        }
        vv::bench::drop_mapped_ranges(pool, "/proc/self/exe");
        for (const auto& file : files) {
            vv::bench::evict_from_page_cache(file);
        }
    }
    // What the round finds in memory.
    const vv::bench::Residency in_memory = vv::bench::memory_residency(blobs);
    vv::bench::Residency on_disk;
    for (const auto& file : files) {
        on_disk += vv::bench::file_residency(file);
    }
    print("first_ms", time_round_ms(protocol, page));
    print("blobs_resident", in_memory.share());
    print("files_resident", on_disk.share());
    return 0;
}

int run(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        throw std::runtime_error("usage: asset_rounds info | check DIST | warm DIST ROUNDS | first "
                                 "embedded|disk DIST cached|uncached");
    }
    const vv::AppContext context = vv::build_app_context(vv::embedded_assets());
    if (args[0] == "info" && args.size() == 1) {
        return info(context);
    }
    if (args[0] == "check" && args.size() == 2) {
        return check(context, fs::path(args[1]));
    }
    if (args[0] == "warm" && args.size() == 3) {
        const int rounds = std::atoi(std::string(args[2]).c_str());
        if (rounds < 1) {
            throw std::runtime_error("warm: ROUNDS is a positive number");
        }
        return warm(context, fs::path(args[1]), rounds);
    }
    if (args[0] == "first" && args.size() == 4) {
        return first(context, args[1], fs::path(args[2]), args[3]);
    }
    throw std::runtime_error("unknown arguments; see the comment at the top of asset_rounds.cpp");
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset_rounds: %s\n", e.what());
        return 1;
    }
}
