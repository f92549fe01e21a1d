#pragma once
// Whether the web views paint on the CPU. No GTK here.

#include <filesystem>
#include <string_view>

namespace vv::fw {

// True when GL can only run on Mesa's software rasteriser: no render node under `dri_folder` (/dev/dri), or
// LIBGL_ALWAYS_SOFTWARE set to anything but "0" or "false" (`libgl_always_software`, null when unset).
// WebKit's GL compositing on that rasteriser costs the web process its software GL stack and compiles shaders
// while the page waits; painting on the CPU costs neither.
bool paint_on_cpu(const std::filesystem::path& dri_folder, const char* libgl_always_software);

} // namespace vv::fw
