#pragma once
// The tray icon with its menu: the menu's items, the icon's mouse events and the two handlers. The icon and
// its menu live in the framework's registry for the life of the process. The GtkStatusIcon side is
// tray_gtk.cpp. No GTK here.

#include "context/app_context.hpp"
#include "core/result.hpp"
#include "framework/app_handle.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vv::fw {

struct MenuItemSpec {
    std::string id;
    std::string label;
    bool enabled = true;
    std::optional<std::string> accelerator;
};

struct MenuSpec {
    std::vector<MenuItemSpec> items;
};

// Ids are non-empty and unique, labels non-empty.
Status check_menu(const MenuSpec& menu);

enum class MouseButton { left, right, middle };
enum class ButtonState { up, down };

struct TrayEvent {
    enum class Kind { click, double_click, enter, move, leave };
    Kind kind = Kind::click;
    MouseButton button = MouseButton::left;
    ButtonState state = ButtonState::up;
};

struct TrayIconSpec {
    // The image, straight RGBA.
    WindowIcon icon;
    std::string tooltip;
    MenuSpec menu;
    std::function<void(const AppHandle& app, const std::string& item_id)> on_menu;
    std::function<void(const AppHandle& app, const TrayEvent& event)> on_event;
};

// The menu opens at the pointer on a release of the right button and also of the left one.
inline bool opens_tray_menu(const TrayEvent& event) {
    return event.kind == TrayEvent::Kind::click && event.state == ButtonState::up &&
           (event.button == MouseButton::left || event.button == MouseButton::right);
}

// Main thread. Builds the icon and its menu and keeps them until the process ends.
Status build_tray_icon(const AppHandle& app, TrayIconSpec spec);

} // namespace vv::fw
