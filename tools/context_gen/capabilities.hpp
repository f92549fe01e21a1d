#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vvgen {

struct CapabilityRow {
    std::string key; // "plugin:<group>|<command>"
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool local_only = true;
    std::optional<std::string> scope;
};

// The table the capability set resolves to: one row per command key, sorted by key; the numbered command
// scopes; the scopes that hold for a whole service.
struct CapabilityTable {
    std::vector<CapabilityRow> rows;
    std::map<std::string, nlohmann::ordered_json> scopes;         // {"allow": [...], "deny": [...]}
    std::map<std::string, nlohmann::ordered_json> service_scopes; // by service (group) name
};

// Resolves config/capabilities/*.json against config/permissions.json. Throws on an unknown permission, a
// command granted twice, or a scope given to a permission that takes none.
CapabilityTable resolve_capabilities(const std::filesystem::path& config_dir);

} // namespace vvgen
