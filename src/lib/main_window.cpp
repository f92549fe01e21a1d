/*
 * Shows, hides and toggles the main window for the application's events. The window is looked up
 * by label on each call, and nothing happens when it does not exist. Results of show, hide and
 * focus are dropped, as these handlers have no one to report to.
 */
#include "lib/main_window.hpp"

#include "framework/deep_link.hpp"

namespace vv::shell {

void show_main_window(const fw::AppHandle& app) {
    auto window = app.window(kMainWindowLabel);
    if (!window) {
        return;
    }
    (void)window->show();
    (void)window->set_focus();
}

void toggle_main_window(const fw::AppHandle& app) {
    auto window = app.window(kMainWindowLabel);
    if (!window) {
        return;
    }
    const auto visible = window->is_visible();
    // A failed visibility query counts as hidden, so the toggle then shows the window.
    if (visible && *visible) {
        (void)window->hide();
        return;
    }
    (void)window->show();
    (void)window->set_focus();
}

void hide_on_close_handler(const fw::WindowRef& window, const fw::WindowEvent& event) {
    if (!event.is_close_request()) {
        return;
    }
    // Without this the close would go ahead and there would be no window left to show again.
    event.prevent_close();
    (void)window.hide();
}

void single_instance_callback(const fw::AppHandle& app, const std::vector<std::string>& argv,
                              const std::string& /*cwd*/) {
    // Links are handled before the window is shown; without the service the window still comes
    // forward.
    if (auto* deep_link = app.service<fw::DeepLinkService>()) {
        deep_link->handle_cli_arguments(app, argv);
    }
    show_main_window(app);
}

} // namespace vv::shell
