/*
 * Keeps plugin handlers by name; a name already taken is refused and its first handler stays.
 */
#include "framework/service.hpp"

#include "framework/command.hpp"

namespace vv::fw {

Status PluginCommands::add(std::string name, PluginHandler handler) {
    if (m_handlers.count(name) > 0) {
        return error("plugin command offered twice: " + name);
    }
    m_handlers.emplace(std::move(name), std::move(handler));
    return ok();
}

// The pointer stays valid while further names are added, since map nodes do not move.
const PluginHandler* PluginCommands::find(std::string_view name) const {
    auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : &it->second;
}

} // namespace vv::fw
