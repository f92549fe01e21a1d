/*
 * Runs the set-up steps in order and returns the first error, while a refused shortcut
 * registration is only printed. The services come first, then the work state gets its GTK host,
 * and the tray icon is built last, once its menu and icon have been checked.
 */
#include "lib/setup.hpp"

#include "framework/process_service.hpp"
#include "framework/service_registration.hpp"
#include "framework/updater_service.hpp"
#include "lib/startup.hpp"
#include "vornwork/gtk/task_host_gtk.hpp"
#include "vornwork/work_state.hpp"

#include <cstdio>
#include <memory>

namespace vv::shell {

Status setup(const fw::AppHandle& app) {
    if (forced_failure() == "setup") {
        return error("forced by VADIVARI_TEST_FAIL");
    }
    // Held in a local so that the shortcut can still be registered on the service after the app
    // has been given it.
    auto shortcuts =
        std::make_shared<fw::GlobalShortcutService>(global_shortcut_handler, fw::x11_shortcut_grabber());
    if (auto added = fw::add_service(app, shortcuts); !added) {
        return added;
    }
    // The one set-up failure that start-up survives: the shortcut then does nothing for this run.
    if (auto registered = shortcuts->register_shortcut(toggle_shortcut); !registered) {
        std::fprintf(stderr, "%s%s\n", kShortcutUnavailableText, registered.error().c_str());
        std::fflush(stderr);
    }
    if (auto added = fw::add_service(app, std::make_shared<fw::UpdaterService>()); !added) {
        return added;
    }
    if (auto added = fw::add_service(app, std::make_shared<fw::ProcessService>()); !added) {
        return added;
    }
    auto& work = app.state<vornwork::WorkState>();
    // The host keeps a reference to this state and reports page loads and destroyed windows into
    // it, so the state must outlive the host.
    work.set_host(vornwork::make_gtk_task_host(app, work));
    fw::TrayIconSpec tray;
    tray.menu = tray_menu();
    if (auto checked = fw::check_menu(tray.menu); !checked) {
        return checked;
    }
    const WindowIcon& icon = app.context().window_icon;
    if (icon.rgba.empty()) {
        return error("the application context has no window icon");
    }
    tray.icon = icon;
    tray.tooltip = kTrayTooltip;
    tray.on_menu = tray_menu_handler;
    tray.on_event = tray_icon_handler;
    return fw::build_tray_icon(app, std::move(tray));
}

} // namespace vv::shell
