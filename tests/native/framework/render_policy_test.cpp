/*
 * The choice between painting on the CPU and using GL is checked from two inputs: the nodes in a
 * DRI folder and the value of an environment setting. Each case builds its own folder on disk, so
 * the real machine's devices play no part.
 */
#include "framework/render_policy.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(RenderPolicy, PaintsOnTheCpuWhenGlCanOnlyBeSoftware) {
    struct Case {
        std::string name;
        std::vector<std::string> nodes; // files in the DRI folder
        bool folder = true;             // whether there is one
        // Empty stands for an unset variable and reaches the function as a null pointer.
        std::optional<std::string> always_software;
        bool cpu;
    };
    // Only a "renderD" node makes GL worth using; "card0" alone does not. "0" and "false" count as
    // not asking for software, yet they cannot bring GL back when there is no render node.
    const std::vector<Case> cases = {
        {"no DRI folder", {}, false, std::nullopt, true},
        {"an empty DRI folder", {}, true, std::nullopt, true},
        {"a card without a render node", {"card0"}, true, std::nullopt, true},
        {"a render node", {"card0", "renderD128"}, true, std::nullopt, false},
        {"a render node, software GL asked for", {"renderD128"}, true, "1", true},
        {"a render node, LIBGL_ALWAYS_SOFTWARE=true", {"renderD128"}, true, "true", true},
        {"a render node, LIBGL_ALWAYS_SOFTWARE=0", {"renderD128"}, true, "0", false},
        {"a render node, LIBGL_ALWAYS_SOFTWARE=false", {"renderD128"}, true, "false", false},
        {"no DRI folder, LIBGL_ALWAYS_SOFTWARE=0", {}, false, "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps nodes of an earlier one from being found.
        const vv::testing::TempFolder root("vv-dri");
        const auto dri = root / "dri";
        if (c.folder) {
            std::filesystem::create_directory(dri);
            for (const auto& node : c.nodes) {
                root.write(std::filesystem::path("dri") / node, "");
            }
        }
        EXPECT_EQ(vv::fw::paint_on_cpu(dri, c.always_software ? c.always_software->c_str() : nullptr), c.cpu);
    }
}

} // namespace
