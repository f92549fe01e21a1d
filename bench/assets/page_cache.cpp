/*
 * Measures how much of a file or of mapped memory is resident, and drops it again, using mincore,
 * madvise and posix_fadvise. All counting is by whole page. Ranges in memory are first turned into
 * a set of page addresses, which both the measuring and the dropping walk through.
 */
#include "page_cache.hpp"

#include "core/unique_fd.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vv::bench {
namespace {

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
    throw std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

// Unmaps on every way out.
class Mapping {
public:
    Mapping(void* address, std::size_t length) : m_address(address), m_length(length) {}
    ~Mapping() { ::munmap(m_address, m_length); }
    // A copy would unmap the same address twice.
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    void* address() const { return m_address; }

private:
    void* m_address;
    std::size_t m_length;
};

// Rounds each start down to its page; the mask relies on the page size being a power of two. With
// 4096-byte pages, 200 bytes from address 4000 touch pages 0 and 4096. The set merges pages shared
// by neighbouring ranges.
std::set<std::uintptr_t> pages_of(std::span<const std::span<const std::byte>> ranges) {
    std::set<std::uintptr_t> pages;
    for (const auto& range : ranges) {
        if (range.empty()) {
            continue;
        }
        const auto first = reinterpret_cast<std::uintptr_t>(range.data()) & ~(page_size() - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(range.data()) + range.size();
        for (std::uintptr_t page = first; page < end; page += page_size()) {
            pages.insert(page);
        }
    }
    return pages;
}

} // namespace

Residency file_residency(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0) {
        fail("cannot open", file);
    }
    const auto length = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file is answered here with no pages.
    if (length == 0) {
        return {};
    }
    // Mapping reads nothing; mincore then reports the cached pages.
    void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (address == MAP_FAILED) {
        fail("cannot map", file);
    }
    const Mapping mapping(address, length);
    // One flag per page, rounded up: 5000 bytes need (5000 + 4095) / 4096 = 2.
    std::vector<unsigned char> flags((length + page_size() - 1) / page_size());
    if (::mincore(mapping.address(), length, flags.data()) != 0) {
        fail("mincore failed on", file);
    }
    Residency residency;
    residency.pages = flags.size();
    for (const unsigned char flag : flags) {
        // Only the lowest bit says whether the page is resident.
        residency.resident_pages += flag & 1u;
    }
    return residency;
}

Residency memory_residency(std::span<const std::span<const std::byte>> ranges) {
    const std::set<std::uintptr_t> pages = pages_of(ranges);
    Residency residency;
    residency.pages = pages.size();
    for (const std::uintptr_t page : pages) {
        unsigned char flag = 0;
        // Asked page by page, since the pages in the set need not be adjacent.
        if (::mincore(reinterpret_cast<void*>(page), page_size(), &flag) != 0) {
            throw std::runtime_error(std::string("mincore failed: ") + std::strerror(errno));
        }
        residency.resident_pages += flag & 1u;
    }
    return residency;
}

void drop_mapped_ranges(std::span<const std::span<const std::byte>> ranges,
                        const std::filesystem::path& file) {
    // The mappings must go first, because the eviction below leaves mapped pages in the cache.
    for (const std::uintptr_t page : pages_of(ranges)) {
        // Safe on a read-only private file mapping: nothing is lost, the page is read again on next use.
        if (::madvise(reinterpret_cast<void*>(page), page_size(), MADV_DONTNEED) != 0) {
            throw std::runtime_error(std::string("madvise failed: ") + std::strerror(errno));
        }
    }
    evict_from_page_cache(file);
}

void evict_from_page_cache(const std::filesystem::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        fail("cannot open", file);
    }
    // Dirty pages are not dropped; a file written just now must reach the disk first.
    ::fdatasync(fd.get());
    // A length of 0 reaches to the end of the file.
    const int advised = ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
    if (advised != 0) {
        // posix_fadvise returns its error and does not set errno, which fail reads.
        errno = advised;
        fail("cannot drop the cached pages of", file);
    }
}

} // namespace vv::bench
