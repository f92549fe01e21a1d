#pragma once
// The set-up hook: runs once on the main thread after the main window exists. The global shortcut, the
// updater, the process service and the tray come with their own work; an error here ends the program.

#include "core/result.hpp"
#include "framework/app_handle.hpp"

namespace vv::shell {

Status setup(const fw::AppHandle& app);

} // namespace vv::shell
