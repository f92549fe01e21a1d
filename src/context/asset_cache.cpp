/*
 * Keeps decompressed bodies in memory under a byte limit and works out which keys are exempt from
 * it. entry_keys reads the page shell's links to build the pinned set that the cache is
 * constructed with. After that, find and keep share one mutex over the entry map, the recency list
 * and the byte counts, which must change together.
 */
#include "context/asset_cache.hpp"

#include "context/asset_protocol.hpp"

#include <utility>

namespace vv {

AssetBodyCache::AssetBodyCache(std::set<std::string, std::less<>> pinned, std::size_t limit)
    : m_pinned(std::move(pinned)), m_limit(limit) {}

AssetBody AssetBodyCache::find(std::string_view key) {
    std::lock_guard lock(m_lock);
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return nullptr;
    }
    if (!it->second.pinned) {
        // splice moves the node without copying it, so the iterator stored in the entry stays
        // valid.
        m_recent.splice(m_recent.begin(), m_recent, it->second.recent);
    }
    return it->second.body;
}

void AssetBodyCache::keep(const std::string& key, AssetBody body) {
    if (!body) {
        return;
    }
    const bool pinned = m_pinned.contains(key);
    const std::size_t size = body->size();
    // Without this check an oversized body would push out every other unpinned one and then
    // itself.
    if (!pinned && size > m_limit) {
        return;
    }
    std::lock_guard lock(m_lock);
    // Two requests may have decoded the same body at once: the first kept stays.
    const auto [it, added] = m_entries.try_emplace(key, Entry{std::move(body), pinned, {}});
    if (!added) {
        return;
    }
    if (pinned) {
        m_pinned_bytes += size;
        return;
    }
    m_recent.push_front(key);
    it->second.recent = m_recent.begin();
    m_unpinned_bytes += size;
    // With a limit of 100, bodies of 60 and 30 held and 40 added, the total is 130; dropping the
    // oldest, 60, leaves 70. The new body sits at the front and fits by itself, so it is never the
    // one dropped. Callers still holding a dropped body keep it alive through their shared
    // pointer.
    while (m_unpinned_bytes > m_limit) {
        const auto oldest = m_entries.find(m_recent.back());
        m_unpinned_bytes -= oldest->second.body->size();
        m_entries.erase(oldest);
        m_recent.pop_back();
    }
}

std::size_t AssetBodyCache::unpinned_bytes() const {
    std::lock_guard lock(m_lock);
    return m_unpinned_bytes;
}

std::size_t AssetBodyCache::pinned_bytes() const {
    std::lock_guard lock(m_lock);
    return m_pinned_bytes;
}

bool AssetBodyCache::holds(std::string_view key) const {
    std::lock_guard lock(m_lock);
    return m_entries.contains(key);
}

namespace {

// The value of each src="..." and href="..." (either quote) in the text.
std::vector<std::string_view> linked_values(std::string_view html) {
    std::vector<std::string_view> values;
    for (const std::string_view name : {std::string_view("src="), std::string_view("href=")}) {
        for (std::size_t at = html.find(name); at != std::string_view::npos; at = html.find(name, at + 1)) {
            // Requiring whitespace before the name keeps data-src= from counting as src=.
            const bool attribute_start = at > 0 && (html[at - 1] == ' ' || html[at - 1] == '\t' ||
                                                    html[at - 1] == '\n' || html[at - 1] == '\r');
            const std::size_t open = at + name.size();
            if (!attribute_start || open >= html.size() || (html[open] != '"' && html[open] != '\'')) {
                continue;
            }
            const std::size_t close = html.find(html[open], open + 1);
            if (close == std::string_view::npos) {
                break;
            }
            values.push_back(html.substr(open + 1, close - open - 1));
        }
    }
    return values;
}

} // namespace

std::set<std::string, std::less<>> entry_keys(std::string_view shell_key, std::string_view shell_html,
                                              const std::function<bool(std::string_view)>& is_key) {
    std::set<std::string, std::less<>> entry = {std::string(shell_key)};
    // Keeps the trailing slash, so "/index.html" gives "/"; a key without a slash gives an empty
    // folder, since npos + 1 wraps to 0.
    const std::string_view folder = shell_key.substr(0, shell_key.find_last_of('/') + 1);
    for (std::string_view value : linked_values(shell_html)) {
        value = value.substr(0, value.find_first_of("?#"));
        // Other origins, other schemes and data: names are not ours.
        if (value.empty() || value.starts_with("//") || value.find(':') != std::string_view::npos) {
            continue;
        }
        const std::string path =
            value.front() == '/' ? std::string(value) : std::string(folder) + std::string(value);
        // Uses the same normalising as requests, so "./assets/x.js?v=1" in "/index.html" becomes
        // "/assets/x.js", the key a request for it would look up.
        std::string key = asset_key_for_path(path);
        if (is_key(key)) {
            entry.insert(std::move(key));
        }
    }
    return entry;
}

} // namespace vv
