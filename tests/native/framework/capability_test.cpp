/*
 * Tables of cases pin down two decisions: whether a glob pattern fits a text, and whether a
 * command may run for a given window label and page content. The capability check is driven with a
 * table holding one row with an exact label and one with a label pattern, so its cases also rest
 * on the matching rules above them.
 */
#include "framework/capability.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Glob, Patterns) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // A pattern must cover the whole text and is case-sensitive. A star takes any run of
    // characters, even none, while a question mark takes exactly one, so "w?rk" refuses "wrk".
    const Case cases[] = {
        {"main", "main", true},
        {"main", "main2", false},
        {"main", "Main", false},
        {"main", "", false},
        {"*", "", true},
        {"*", "anything", true},
        {"work-*", "work-1", true},
        {"work-*", "work", false},
        {"w?rk", "work", true},
        {"w?rk", "wrk", false},
        {"*-*", "a-b", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"", "", true},
        {"", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vv::fw::glob_match(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
    }
}

TEST(CapabilityCheck, OwnCommandsFromAppContentPassEverythingElseNeedsARow) {
    vv::CapabilityTable table;
    // One row has its label pattern in the second member, the other in the third. The loop passes
    // the same label for both label arguments, so a match in either list is enough.
    table.rows.push_back({"plugin:window|close", {"main"}, {}, true, std::nullopt});
    table.rows.push_back({"plugin:webview|probe", {}, {"view-*"}, true, std::nullopt});
    struct Case {
        const char* name;
        const char* label;
        bool app_content;
        bool allowed;
    };
    // Content that is not the app's is refused even where a row fits, and plugin commands need a
    // row whose name matches in the same case.
    const Case cases[] = {
        {"code_list_dir", "main", true, true},
        {"code_list_dir", "work-1", true, true}, // the guard, not the table, refuses task windows
        {"code_list_dir", "main", false, false},
        {"plugin:window|close", "main", true, true},
        {"plugin:window|close", "main", false, false},
        {"plugin:window|close", "work-1", true, false},
        {"plugin:window|show", "main", true, false},
        {"plugin:webview|probe", "view-2", true, true},
        {"plugin:WINDOW|close", "main", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + c.label);
        const auto result = vv::fw::check_capability(table, c.name, c.label, c.label, c.app_content);
        EXPECT_EQ(result.ok(), c.allowed);
        if (!result.ok()) {
            EXPECT_EQ(result.error(), std::string("Command ") + c.name + " not allowed by ACL");
        }
    }
}

} // namespace
