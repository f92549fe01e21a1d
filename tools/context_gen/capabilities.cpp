/*
 * Resolves the capability files of a configuration into one flat table of command keys. For each
 * permission entry of a file, Resolver::expand walks the catalogue, following sets recursively,
 * and appends Grant records; resolve_capabilities then turns each grant into a row with the
 * windows and webviews of its file. Scopes travel beside this path: numbered ones enter the table
 * through add_scope and are named by id in the rows, while service scopes are stored by expand
 * itself under the group name.
 */
#include "capabilities.hpp"

#include "app_config.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace vvgen {
namespace {

using ordered_json = nlohmann::ordered_json;

// One command on its way to becoming a row; `scope` is an id from add_scope, or empty when the
// entry gave none.
struct Grant {
    std::string group;
    std::string command;
    std::optional<std::string> scope;
};

class Resolver {
public:
    Resolver(const ordered_json& catalogue, CapabilityTable& table)
        : m_catalogue(catalogue), m_table(table) {}

    // Appends the commands of one permission (and of the sets it names) to `grants`.
    void expand(const std::string& id, const std::optional<std::string>& scope, std::vector<Grant>& grants,
                std::set<std::string>& visiting) {
        if (!m_catalogue.contains(id)) {
            throw std::runtime_error("unknown permission: " + id);
        }
        // `visiting` holds only the ids on the current path: A naming B naming A throws, while a
        // permission named by two branches passes here because its id is erased at the end. Its
        // commands would then appear twice, which resolve_capabilities refuses.
        if (!visiting.insert(id).second) {
            throw std::runtime_error("permission set includes itself: " + id);
        }
        const auto& permission = m_catalogue.at(id);
        if (permission.contains("sets")) {
            if (scope) {
                throw std::runtime_error("a scope cannot be given to the permission set " + id);
            }
            for (const auto& member : permission.at("sets")) {
                expand(member.get<std::string>(), std::nullopt, grants, visiting);
            }
        }
        if (permission.contains("commands")) {
            if (scope && !permission.value("scoped", false)) {
                throw std::runtime_error("the permission " + id + " takes no scope");
            }
            const auto group = permission.at("group").get<std::string>();
            for (const auto& command : permission.at("commands")) {
                grants.push_back({group, command.get<std::string>(), scope});
            }
            if (permission.contains("serviceScope")) {
                ordered_json service_scope = {
                    {"allow", permission.at("serviceScope").value("allow", ordered_json::array())},
                    {"deny", permission.at("serviceScope").value("deny", ordered_json::array())}};
                m_table.service_scopes[group] = std::move(service_scope);
            }
        }
        visiting.erase(id);
    }

    std::string add_scope(const ordered_json& entry) {
        // Ids count from "1" and stay unique because no scope is removed. As map keys they sort as
        // text, so "10" comes before "2".
        auto id = std::to_string(m_table.scopes.size() + 1);
        m_table.scopes[id] = {{"allow", entry.value("allow", ordered_json::array())},
                              {"deny", entry.value("deny", ordered_json::array())}};
        return id;
    }

private:
    // Both are references, so the catalogue and the table must outlive the resolver.
    const ordered_json& m_catalogue;
    CapabilityTable& m_table;
};

std::vector<std::string> text_list(const ordered_json& value, const std::string& where) {
    std::vector<std::string> out;
    if (!value.is_array()) {
        throw std::runtime_error(where + " must be a list");
    }
    for (const auto& item : value) {
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace

CapabilityTable resolve_capabilities(const std::filesystem::path& config_dir) {
    // The `auto` copies the member out of the temporary document, so the catalogue stays valid
    // after this statement.
    const auto catalogue = read_json_file(config_dir / "permissions.json").at("permissions");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(config_dir / "capabilities")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the scopes of an unchanged configuration the
    // same numbers on every run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        throw std::runtime_error("no capability files in " + (config_dir / "capabilities").string());
    }

    CapabilityTable table;
    Resolver resolver(catalogue, table);
    // Shared by all files, so a command granted in two different files is refused as well.
    std::set<std::string> keys;
    for (const auto& file : files) {
        const auto capability = read_json_file(file);
        const auto windows = text_list(capability.at("windows"), file.string() + ": windows");
        const auto webviews =
            text_list(capability.value("webviews", ordered_json::array()), file.string() + ": webviews");
        // Absent and null both pass; any other value, even an empty object, is refused.
        if (!capability.value("remote", ordered_json()).is_null()) {
            throw std::runtime_error(file.string() + ": remote origins are not granted anything");
        }
        std::vector<Grant> grants;
        for (const auto& entry : capability.at("permissions")) {
            std::set<std::string> visiting;
            if (entry.is_string()) {
                resolver.expand(entry.get<std::string>(), std::nullopt, grants, visiting);
            } else {
                // The object form registers a scope even when it has neither allow nor deny, so
                // expand handles it as scoped. All commands it yields share the one id.
                resolver.expand(entry.at("identifier").get<std::string>(), resolver.add_scope(entry), grants,
                                visiting);
            }
        }
        for (auto& grant : grants) {
            auto key = "plugin:" + grant.group + "|" + grant.command;
            if (!keys.insert(key).second) {
                throw std::runtime_error("command granted twice: " + key);
            }
            table.rows.push_back({std::move(key), windows, webviews, true, grant.scope});
        }
    }
    std::sort(table.rows.begin(), table.rows.end(),
              [](const auto& a, const auto& b) { return a.key < b.key; });
    return table;
}

} // namespace vvgen
