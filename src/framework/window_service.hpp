#pragma once
// The page's window commands ("plugin:window|..."), always on the calling window: closing (a close request,
// which the shell turns into hiding), minimising, toggling maximise, starting a move drag, and the read-only
// queries. The GTK side is window_controls_gtk.cpp. No GTK here.

#include "core/json.hpp"
#include "framework/service.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace vv::fw {

enum class WindowAction { minimize, toggle_maximize, start_dragging };

// The read-only queries the page may ask of its window.
inline constexpr std::string_view kWindowQueries[] = {
    "activity_name", "available_monitors", "current_monitor", "cursor_position",    "inner_position",
    "inner_size",    "is_always_on_top",   "is_closable",     "is_decorated",       "is_enabled",
    "is_focused",    "is_fullscreen",      "is_maximizable",  "is_maximized",       "is_minimizable",
    "is_minimized",  "is_resizable",       "is_visible",      "monitor_from_point", "outer_position",
    "outer_size",    "primary_monitor",    "scale_factor",    "scene_identifier",   "theme",
    "title",
};

// Main thread only.
class WindowControls {
public:
    virtual ~WindowControls() = default;
    virtual Status act(const std::string& label, WindowAction action) = 0;
    // One of kWindowQueries; `args` carries the point of monitor_from_point.
    virtual Result<json> query(const std::string& label, std::string_view name, const json& args) = 0;
};

std::shared_ptr<WindowControls> gtk_window_controls(const AppHandle& app);

class WindowService : public Service {
public:
    explicit WindowService(std::shared_ptr<WindowControls> controls) : m_controls(std::move(controls)) {}

    std::string_view name() const override { return "window"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;

private:
    std::shared_ptr<WindowControls> m_controls;
};

} // namespace vv::fw
