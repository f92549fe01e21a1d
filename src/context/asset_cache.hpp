#pragma once
// Decompressed asset bodies kept between requests. The page's entry set (the page shell and what it names)
// stays once it is in; any other body is kept while the others together stay under a byte limit, the least
// recently served going first. No GTK here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

using AssetBody = std::shared_ptr<const std::vector<std::uint8_t>>;

class AssetBodyCache {
public:
    // `pinned`: the keys that are never let go. `limit`: the bytes the other bodies may take together; a body
    // larger than that is served but not kept.
    AssetBodyCache(std::set<std::string, std::less<>> pinned, std::size_t limit);

    // The body kept under the key, or none. Safe from any thread.
    AssetBody find(std::string_view key);
    // Keeps the body under the key (a second keep of the same key changes nothing). Safe from any thread.
    void keep(const std::string& key, AssetBody body);

    // What is held now, for the tests and the benchmark.
    std::size_t unpinned_bytes() const;
    std::size_t pinned_bytes() const;
    bool holds(std::string_view key) const;

private:
    struct Entry {
        AssetBody body;
        bool pinned = false;
        std::list<std::string>::iterator recent; // into m_recent; unpinned entries only
    };

    const std::set<std::string, std::less<>> m_pinned;
    const std::size_t m_limit;
    mutable std::mutex m_lock;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::list<std::string> m_recent; // unpinned keys, the most recently served first
    std::size_t m_unpinned_bytes = 0;
    std::size_t m_pinned_bytes = 0;
};

// The keys the page shell names in its src and href attributes (a query or fragment dropped) for which
// `is_key` holds, and the shell's own key.
std::set<std::string, std::less<>> entry_keys(std::string_view shell_key, std::string_view shell_html,
                                              const std::function<bool(std::string_view)>& is_key);

} // namespace vv
