#pragma once
// The set-up hook: runs once on the main thread after the main window exists. It adds the global shortcut
// Ctrl+Shift+Space (whose failure is only a line on standard error), the updater, the process service and the
// tray icon with its menu; any other failure ends the program. Its three handlers turn shortcut, menu and
// mouse events into the main window's operations or the program's exit.

#include "core/result.hpp"
#include "framework/app_handle.hpp"
#include "framework/global_shortcut.hpp"
#include "framework/tray.hpp"

#include <string>

namespace vv::shell {

// Ctrl+Shift+Space: modifiers 0x208, key 62.
inline constexpr fw::Shortcut toggle_shortcut{fw::kModControl | fw::kModShift, fw::kKeySpace};

inline constexpr const char* kShortcutUnavailableText = "Atalho global indisponível: ";
inline constexpr const char* kTrayTooltip = "VadiVari";

// The tray menu: "Mostrar" (show), "Sair" (quit).
fw::MenuSpec tray_menu();

Status setup(const fw::AppHandle& app);

// A press of toggle_shortcut toggles the main window; releases and other shortcuts do nothing.
void global_shortcut_handler(const fw::AppHandle& app, const fw::Shortcut& shortcut, fw::ShortcutState state);
// "show" shows and focuses the main window, "quit" ends the program with 0, any other id nothing.
void tray_menu_handler(const fw::AppHandle& app, const std::string& item_id);
// A release of the left button toggles the main window; every other tray event is ignored.
void tray_icon_handler(const fw::AppHandle& app, const fw::TrayEvent& event);

} // namespace vv::shell
