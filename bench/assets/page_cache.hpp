#pragma once
// What of a file or of this process's memory sits in the page cache, and dropping a file from it, so that a
// round can start without any cache.

#include <cstddef>
#include <filesystem>
#include <span>

namespace vv::bench {

struct Residency {
    std::size_t resident_pages = 0;
    std::size_t pages = 0;

    double share() const {
        return pages ? static_cast<double>(resident_pages) / static_cast<double>(pages) : 0;
    }
    Residency& operator+=(const Residency& other) {
        resident_pages += other.resident_pages;
        pages += other.pages;
        return *this;
    }
};

// Pages of the file in the page cache, found without reading it; throws when it cannot be opened or mapped.
Residency file_residency(const std::filesystem::path& file);

// Pages of these ranges of this process's memory that are resident, each page counted once.
Residency memory_residency(std::span<const std::span<const std::byte>> ranges);

// Writes back and drops the file's cached pages. Pages that a running process has mapped stay. Throws when
// the file cannot be opened.
void evict_from_page_cache(const std::filesystem::path& file);

// Unmaps the pages of these ranges of a read-only file mapping of this process (they fault in again from the
// file when next read) and then drops `file`, the mapped file, from the page cache.
void drop_mapped_ranges(std::span<const std::span<const std::byte>> ranges,
                        const std::filesystem::path& file);

} // namespace vv::bench
