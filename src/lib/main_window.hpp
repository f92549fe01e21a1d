#pragma once
// The main window's life: a close request only hides a window; the tray, the shortcut and a second start
// bring the main window back. All four run on the main thread and drop every error of the window operations
// they ask for.

#include "framework/app_handle.hpp"
#include "framework/window_event.hpp"

#include <string>
#include <vector>

namespace vv::shell {

inline constexpr const char* kMainWindowLabel = "main";

void show_main_window(const fw::AppHandle& app);
void toggle_main_window(const fw::AppHandle& app);
// The window-event hook of every window.
void hide_on_close_handler(const fw::WindowRef& window, const fw::WindowEvent& event);
// A later start of the program handed over its arguments (program path first); the working directory is
// unused.
void single_instance_callback(const fw::AppHandle& app, const std::vector<std::string>& argv,
                              const std::string& cwd);

} // namespace vv::shell
