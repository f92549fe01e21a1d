// The set-up hook's handlers and its menu: no GTK, so that they are testable without a display.
#include "lib/main_window.hpp"
#include "lib/setup.hpp"

namespace vv::shell {

fw::MenuSpec tray_menu() {
    fw::MenuSpec menu;
    // These ids are what tray_menu_handler compares; change them in both places. The labels can
    // change alone.
    menu.items.push_back({"show", "Mostrar", true, std::nullopt});
    menu.items.push_back({"quit", "Sair", true, std::nullopt});
    return menu;
}

void global_shortcut_handler(const fw::AppHandle& app, const fw::Shortcut& shortcut,
                             fw::ShortcutState state) {
    // Requiring the pressed state makes one press and release toggle once; acting on both would
    // undo the toggle.
    if (shortcut.modifiers == toggle_shortcut.modifiers && shortcut.key == toggle_shortcut.key &&
        shortcut.id() == toggle_shortcut.id() && state == fw::ShortcutState::pressed) {
        toggle_main_window(app);
    }
}

void tray_menu_handler(const fw::AppHandle& app, const std::string& item_id) {
    if (item_id == "show") {
        show_main_window(app);
    } else if (item_id == "quit") {
        app.exit(0);
    }
}

void tray_icon_handler(const fw::AppHandle& app, const fw::TrayEvent& event) {
    // Only the release counts, so a click reported as button down and then up toggles the window
    // once.
    if (event.kind == fw::TrayEvent::Kind::click && event.button == fw::MouseButton::left &&
        event.state == fw::ButtonState::up) {
        toggle_main_window(app);
    }
}

} // namespace vv::shell
