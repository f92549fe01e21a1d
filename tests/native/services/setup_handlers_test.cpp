/*
 * Drives the handlers for the shortcut, the tray icon and the tray menu directly against a fake
 * application, then reads back the fake host's window visibility, operation log and quit code. The
 * tests that touch a window start with the main one shown, so a first toggle hides it and a second
 * brings it back. Input that must be ignored is sent first, while the log is still empty, so that
 * any reaction to it would show.
 */
#include "fake_host.hpp"
#include "lib/setup.hpp"

#include <gtest/gtest.h>

namespace {

using vv::fw::ButtonState;
using vv::fw::MouseButton;
using vv::fw::ShortcutState;
using vv::fw::TrayEvent;

// The main window, shown, in a fake application.
struct MainWindow : vv::testing::FakeApp {
    MainWindow() { host->add_window("main", true); }
};

TEST(SetupHandlers, TheShortcutsPressTogglesNothingElseDoes) {
    MainWindow fake;
    // Each keeps one half of the pair 0x208 and 62 and changes the other, so a handler that
    // compared only the key or only the modifiers would toggle here.
    const vv::fw::Shortcut other_key{0x208, 63};
    const vv::fw::Shortcut other_mods{0x008, 62};
    vv::shell::global_shortcut_handler(fake.app, vv::shell::toggle_shortcut, ShortcutState::released);
    vv::shell::global_shortcut_handler(fake.app, other_key, ShortcutState::pressed);
    vv::shell::global_shortcut_handler(fake.app, other_mods, ShortcutState::pressed);
    EXPECT_TRUE(fake.host->visible("main"));
    EXPECT_TRUE(fake.host->ops.empty());
    vv::shell::global_shortcut_handler(fake.app, vv::shell::toggle_shortcut, ShortcutState::pressed);
    EXPECT_FALSE(fake.host->visible("main"));
    vv::shell::global_shortcut_handler(fake.app, vv::shell::toggle_shortcut, ShortcutState::pressed);
    EXPECT_TRUE(fake.host->visible("main"));
    // Bringing the window back also gives it the focus, as the last operation.
    EXPECT_EQ(fake.host->ops.back(), "focus main");
}

TEST(SetupHandlers, OnlyALeftReleaseOnTheIconToggles) {
    // The enter, move and leave entries carry a left button in the up state, so a handler that
    // looked at button and state but not at the kind would fail on them.
    const TrayEvent ignored[] = {
        {TrayEvent::Kind::click, MouseButton::left, ButtonState::down},
        {TrayEvent::Kind::click, MouseButton::right, ButtonState::up},
        {TrayEvent::Kind::click, MouseButton::middle, ButtonState::up},
        {TrayEvent::Kind::double_click, MouseButton::left, ButtonState::down},
        {TrayEvent::Kind::enter, MouseButton::left, ButtonState::up},
        {TrayEvent::Kind::move, MouseButton::left, ButtonState::up},
        {TrayEvent::Kind::leave, MouseButton::left, ButtonState::up},
    };
    MainWindow fake;
    for (const auto& event : ignored) {
        vv::shell::tray_icon_handler(fake.app, event);
    }
    EXPECT_TRUE(fake.host->ops.empty());
    vv::shell::tray_icon_handler(fake.app, {TrayEvent::Kind::click, MouseButton::left, ButtonState::up});
    EXPECT_FALSE(fake.host->visible("main"));
}

TEST(SetupHandlers, TheMenusItems) {
    const auto menu = vv::shell::tray_menu();
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].id, "show");
    EXPECT_EQ(menu.items[0].label, "Mostrar");
    EXPECT_EQ(menu.items[1].id, "quit");
    EXPECT_EQ(menu.items[1].label, "Sair");
    for (const auto& item : menu.items) {
        EXPECT_TRUE(item.enabled);
        EXPECT_FALSE(item.accelerator);
    }

    MainWindow fake;
    // "Mostrar" shows and focuses even a window that is already visible.
    vv::shell::tray_menu_handler(fake.app, "show");
    EXPECT_EQ(fake.host->ops, (std::vector<std::string>{"show main", "focus main"}));
    vv::shell::tray_menu_handler(fake.app, "Show");
    vv::shell::tray_menu_handler(fake.app, "");
    // The queue is drained before the quit code is read, so a quit posted by either of the two
    // unknown ids would have run by now. The code stays at -1 until a quit does run.
    fake.host->drain();
    EXPECT_EQ(fake.host->quit_code, -1);
    vv::shell::tray_menu_handler(fake.app, "quit");
    fake.host->drain();
    EXPECT_EQ(fake.host->quit_code, 0);
}

} // namespace
