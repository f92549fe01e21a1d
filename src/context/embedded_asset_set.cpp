#include "context/app_context.hpp"

#include <algorithm>

namespace vv {

const EmbeddedAsset* EmbeddedAssetSet::find(std::string_view key) const {
    // The generator writes the table sorted by key, byte for byte.
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const EmbeddedAsset& asset, std::string_view k) { return asset.key < k; });
    if (it == table.end() || it->key != key) {
        return nullptr;
    }
    return &*it;
}

} // namespace vv
