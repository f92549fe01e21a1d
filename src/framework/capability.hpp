#pragma once
// The one capability check in front of every page call. No GTK here.

#include "context/app_context.hpp"
#include "core/result.hpp"

#include <string>
#include <string_view>

namespace vv::fw {

// "*" stands for any run of characters, "?" for one.
bool glob_match(std::string_view pattern, std::string_view text);

// The program's own commands (no "plugin:" prefix) from the app's own content are not checked here; they go
// to the program's command handler. Every other call needs a row for its name whose window or web-view
// pattern matches the caller and whose origin admits the page, else "Command <name> not allowed by ACL".
Status check_capability(const CapabilityTable& table, std::string_view name, std::string_view window_label,
                        std::string_view webview_label, bool app_content);

inline bool is_plugin_command(std::string_view name) {
    return name.substr(0, 7) == "plugin:";
}

} // namespace vv::fw
