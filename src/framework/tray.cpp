/*
 * Checks a menu before the tray is built from it, stopping at the first item that breaks a rule;
 * an empty menu passes.
 */
#include "framework/tray.hpp"

#include <set>

namespace vv::fw {

Status check_menu(const MenuSpec& menu) {
    std::set<std::string> ids;
    for (const auto& item : menu.items) {
        if (item.id.empty() || item.label.empty()) {
            return error("a menu item needs an id and a label");
        }
        if (!ids.insert(item.id).second) {
            return error("the menu item id " + item.id + " is used twice");
        }
    }
    return ok();
}

} // namespace vv::fw
