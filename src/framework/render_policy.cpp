/*
 * Chooses CPU painting from the Mesa override first, then from the render nodes found in the
 * folder.
 */
#include "framework/render_policy.hpp"

#include <system_error>

namespace vv::fw {

bool paint_on_cpu(const std::filesystem::path& dri_folder, const char* libgl_always_software) {
    if (libgl_always_software) {
        const std::string_view value = libgl_always_software;
        if (value != "0" && value != "false") {
            return true;
        }
    }
    std::error_code failed;
    // A missing or unreadable folder sets `failed` and ends the loop, which counts as no render
    // node.
    for (std::filesystem::directory_iterator it(dri_folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        if (it->path().filename().string().starts_with("renderD")) {
            return false;
        }
    }
    return true;
}

} // namespace vv::fw
