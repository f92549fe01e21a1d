/*
 * Decides whether a named command may run for a caller, by scanning the table's rows until one
 * admits it. Labels are compared through glob_match, and a refusal is returned as an error whose
 * text the router sends to the page as it is.
 */
#include "framework/capability.hpp"

namespace vv::fw {

bool glob_match(std::string_view pattern, std::string_view text) {
    // Iterative match with one backtrack point for the last "*".
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p, ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last "*" swallows one more character and matching restarts behind
            // it. With "a*c" on "abcc" the star first takes "b", then "bc", and the final "c"
            // matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

Status check_capability(const CapabilityTable& table, std::string_view name, std::string_view window_label,
                        std::string_view webview_label, bool app_content) {
    if (!is_plugin_command(name) && app_content) {
        return ok();
    }
    for (const auto& row : table.rows) {
        // A row that does not fit is passed over rather than ending the search, since a later row
        // with the same key may still admit the caller.
        if (row.key != name || (row.local_only && !app_content)) {
            continue;
        }
        for (const auto& pattern : row.windows) {
            if (glob_match(pattern, window_label)) {
                return ok();
            }
        }
        for (const auto& pattern : row.webviews) {
            if (glob_match(pattern, webview_label)) {
                return ok();
            }
        }
    }
    return error("Command " + std::string(name) + " not allowed by ACL");
}

} // namespace vv::fw
