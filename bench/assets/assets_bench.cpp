// Serving the whole page (every HTML, JavaScript and CSS key) from the embedded asset set, against serving
// the same files from dist/ through the same protocol shape (the floor), warm and on the first round after
// start, with and without the page cache; then the executable's size and the set's size against dist/. Prints
// figures; asserts nothing.
//
//   assets_bench [--rounds N] [--cold-rounds N] [--dist DIR] [--app FILE]
//
// N: warm rounds (200) and first-round processes per way and cache state (15), at least 10 each. DIR: the
// dist folder that was embedded (the configured one). FILE: the executable whose size is printed (the build's
// src/vadivari).

#include "child_process.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vv::bench::Figures;

// The build sets the three paths through macros. parse_options can replace dist and app, but it
// has no flag for rounds_exe, so the round program is the one fixed at build time.
struct Options {
    int rounds = 200;
    int cold_rounds = 15;
    fs::path dist = VV_BENCH_DIST_DIR;
    fs::path app = VV_BENCH_APP_EXE;
    fs::path rounds_exe = VV_BENCH_ROUNDS_EXE;
};

// Text that does not start with a number becomes 0 in atoi, so it is refused by the same test as a
// count that is too small. The floor of 10 also means that no list of timings reaches median
// empty.
int parse_count(std::string_view flag, const char* text) {
    const int value = std::atoi(text);
    if (value < 10) {
        throw std::runtime_error(std::string(flag) + " takes a number of at least 10");
    }
    return value;
}

// Arguments are read in pairs, the flag at i and its value at the next place, so a flag left
// without a value ends in the usage text before its name is looked at. A flag given twice keeps
// the later value.
Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            throw std::runtime_error(
                "usage: assets_bench [--rounds N] [--cold-rounds N] [--dist DIR] [--app FILE]");
        }
        const char* value = argv[++i];
        if (flag == "--rounds") {
            options.rounds = parse_count(flag, value);
        } else if (flag == "--cold-rounds") {
            options.cold_rounds = parse_count(flag, value);
        } else if (flag == "--dist") {
            options.dist = value;
        } else if (flag == "--app") {
            options.app = value;
        } else {
            throw std::runtime_error("unknown option " + std::string(flag));
        }
    }
    return options;
}

// Turns a name the round program did not print into an error that says which one, so a renamed
// figure cannot show up as a zero in the table.
double figure(const Figures& figures, const std::string& name) {
    const auto it = figures.find(name);
    if (it == figures.end()) {
        throw std::runtime_error("asset_rounds did not print " + name);
    }
    return it->second;
}

// Sorts its own copy, so the caller's list keeps the order of the rounds. An odd count gives the
// middle value, an even one the mean of the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. The list
// must hold at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Works from the right end, so an inserted comma never shifts a place still to come: 1234567 gets
// one at 4, then one at 1, and becomes 1,234,567. The index is signed because it ends at zero or
// below; three digits start at 0 and stay as they are.
std::string grouped(unsigned long long value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::vector<fs::path> files_below(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// The bytes of the file's loadable segments: what a stripped copy would still hold (a RelWithDebInfo build is
// mostly debug information). Nothing for a file that is not a 64-bit ELF executable.
std::optional<unsigned long long> loaded_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    // The read comes first, so a file shorter than the header is turned away before its fields are
    // looked at. The entry size must match too, because the loop below steps through the table by
    // sizeof segment.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr)) {
        return std::nullopt;
    }
    unsigned long long total = 0;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // Entry i lies i entries after the table's start: with the table at 64 and entries of 56
        // bytes, entry 2 is at 64 + 2 * 56 = 176.
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
        if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) {
            return std::nullopt;
        }
        if (segment.p_type == PT_LOAD) {
            // p_filesz is what the segment takes up in the file; memory that is only zero-filled
            // at load, such as .bss, is in p_memsz and is not counted.
            total += segment.p_filesz;
        }
    }
    return total;
}

// Each way fills its own pair of lists, embedded_ms with blobs_resident and disk_ms with
// files_resident, so entry i of both lists in a pair comes from the same process.
struct FirstRounds {
    std::vector<double> embedded_ms, disk_ms;
    // The share of the page's blobs (files) in memory as each round of that way began.
    std::vector<double> blobs_resident, files_resident;
};

// One process per round and way, alternating which way goes first; `cache` is "cached" or "uncached".
FirstRounds first_rounds(const Options& options, const std::string& cache) {
    FirstRounds result;
    // Starts a new process on each call, since only a process's first round counts here. The
    // process reports both shares, but only the one for the way it served is kept.
    auto one = [&](const std::string& way) {
        const Figures figures = vv::bench::run_for_figures(
            {options.rounds_exe.string(), "first", way, options.dist.string(), cache});
        if (way == "embedded") {
            result.embedded_ms.push_back(figure(figures, "first_ms"));
            result.blobs_resident.push_back(figure(figures, "blobs_resident"));
        } else {
            result.disk_ms.push_back(figure(figures, "first_ms"));
            result.files_resident.push_back(figure(figures, "files_resident"));
        }
    };
    // Uncounted: brings the program and everything either way reads into the page cache.
    vv::bench::run_for_figures(
        {options.rounds_exe.string(), "first", "embedded", options.dist.string(), "cached"});
    vv::bench::run_for_figures(
        {options.rounds_exe.string(), "first", "disk", options.dist.string(), "cached"});
    // Even rounds start with embedded and odd ones with disk, so neither way always runs just
    // after the other. With 15 rounds embedded leads 8 times and disk 7.
    for (int i = 0; i < options.cold_rounds; ++i) {
        if (i % 2) {
            one("disk");
            one("embedded");
        } else {
            one("embedded");
            one("disk");
        }
    }
    return result;
}

// The last column is embedded time over floor time: 3 ms against 2 ms prints 1.50, and a value
// above 1 means the embedded set was slower. The widths must match the heading line printed in
// run, where 13 covers the ten digits plus " ms".
void row(const std::string& label, double embedded_ms, double disk_ms) {
    std::printf("  %-66s %10.3f ms %10.3f ms %8.2f\n", label.c_str(), embedded_ms, disk_ms,
                embedded_ms / disk_ms);
}

int run(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    const std::string rounds_exe = options.rounds_exe.string();
    const std::string dist = options.dist.string();

    // Every child process runs before the first line is printed, so one that fails leaves an error
    // and no half-finished table.
    const Figures info = vv::bench::run_for_figures({rounds_exe, "info"});
    // Only the exit status matters here. When an answer from the folder differs from the embedded
    // one, the child exits 1 and the call throws, so two sets with different content are not timed
    // against each other.
    vv::bench::run_for_figures({rounds_exe, "check", dist});
    const Figures warm =
        vv::bench::run_for_figures({rounds_exe, "warm", dist, std::to_string(options.rounds)});
    const FirstRounds cached = first_rounds(options, "cached");
    const FirstRounds uncached = first_rounds(options, "uncached");

    std::printf("Serving the whole page from the embedded set against serving it from %s (the floor)\n",
                dist.c_str());
    std::printf(
        "A round: the %d HTML, JavaScript and CSS keys once each, %s bytes answered (%s bytes of Brotli "
        "in the set)\n\n",
        static_cast<int>(figure(info, "page_keys")),
        grouped(static_cast<unsigned long long>(figure(info, "page_bytes"))).c_str(),
        grouped(static_cast<unsigned long long>(figure(info, "page_compressed_bytes"))).c_str());
    std::printf("  %-66s %13s %13s %8s\n", "", "embedded", "dist/ floor", "ratio");
    row("warm, median of " + std::to_string(options.rounds) + " rounds", figure(warm, "embedded_median_ms"),
        figure(warm, "disk_median_ms"));
    row("warm, fastest round", figure(warm, "embedded_fastest_ms"), figure(warm, "disk_fastest_ms"));
    // Set against the same floor median as the first row, so the ratios of the two rows can be
    // compared directly.
    row("warm, median, decoding on every request (before the body cache)", figure(warm, "decoding_median_ms"),
        figure(warm, "disk_median_ms"));
    const std::string processes = ", median of " + std::to_string(options.cold_rounds) + " processes";
    row("first round after start, page cache warm" + processes, median(cached.embedded_ms),
        median(cached.disk_ms));
    row("first round after start, nothing cached" + processes, median(uncached.embedded_ms),
        median(uncached.disk_ms));
    // The shares run from 0 to 1, hence the factor of 100. The largest is shown beside the median
    // because a single round that began with pages still in memory would not show in the median.
    std::printf(
        "  in memory as an uncached round began (median, most): the page's blobs %.1f %%, %.1f %%; its "
        "files %.1f %%, %.1f %%\n",
        median(uncached.blobs_resident) * 100,
        *std::max_element(uncached.blobs_resident.begin(), uncached.blobs_resident.end()) * 100,
        median(uncached.files_resident) * 100,
        *std::max_element(uncached.files_resident.begin(), uncached.files_resident.end()) * 100);
    std::printf(
        "  ratio: embedded time / floor time; a warm round makes no new process, a first round is the "
        "first after start\n\n");

    std::printf("Sizes\n");
    std::error_code ec;
    // The error_code form does not throw, so a missing executable costs only its own lines and the
    // sizes of the set and the folder still follow.
    const auto app_size = fs::file_size(options.app, ec);
    if (ec) {
        std::printf("  %-28s not built (%s)\n", "executable", options.app.c_str());
    } else {
        std::printf("  %-28s %14s bytes (%.2f MiB)  %s\n", "executable", grouped(app_size).c_str(),
                    static_cast<double>(app_size) / (1 << 20), options.app.c_str());
        if (const auto loaded = loaded_bytes(options.app)) {
            std::printf("  %-28s %14s bytes (%.2f MiB)\n", "  of which loaded segments",
                        grouped(*loaded).c_str(), static_cast<double>(*loaded) / (1 << 20));
        }
    }
    // The round program counts a blob shared by several keys once in compressed_bytes, but adds up
    // decompressed_bytes key by key, so the two do not divide into a compression rate.
    const auto compressed = static_cast<unsigned long long>(figure(info, "compressed_bytes"));
    std::printf("  %-28s %14s bytes in %d blobs for %d keys (%s bytes decompressed)\n",
                "embedded set, Brotli", grouped(compressed).c_str(), static_cast<int>(figure(info, "blobs")),
                static_cast<int>(figure(info, "entries")),
                grouped(static_cast<unsigned long long>(figure(info, "decompressed_bytes"))).c_str());
    unsigned long long dist_bytes = 0;
    const auto dist_files = files_below(options.dist);
    for (const auto& file : dist_files) {
        // This form throws, so a file that disappears after the listing ends the run instead of
        // making the total too small.
        dist_bytes += fs::file_size(file);
    }
    std::printf("  %-28s %14s bytes in %zu files\n", "dist/", grouped(dist_bytes).c_str(), dist_files.size());
    std::printf("  %-28s %13.1f %%\n", "embedded set against dist/",
                100.0 * static_cast<double>(compressed) / static_cast<double>(dist_bytes));
    return 0;
}

} // namespace

// Failures below arrive here as exceptions and become one line on standard error and exit status
// 1.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assets_bench: %s\n", e.what());
        return 1;
    }
}
