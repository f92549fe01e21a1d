#pragma once
// The framework's application commands ("plugin:app|..."): the identity queries and the application theme.
// The theme itself is GTK's (app_theme_gtk.cpp). No GTK here.

#include "framework/service.hpp"

#include <functional>
#include <optional>

namespace vv::fw {

// The version of this framework layer, answered by "plugin:app|framework_version".
inline constexpr const char* kFrameworkVersion = "1.0.0";

enum class AppTheme { light, dark };

// Main thread. A theme sets GTK's dark preference; none gives back the value it had at start-up.
using ThemeSetter = std::function<Status(std::optional<AppTheme> theme)>;
ThemeSetter gtk_theme_setter();

class AppService : public Service {
public:
    explicit AppService(ThemeSetter theme = nullptr) : m_theme(std::move(theme)) {}

    std::string_view name() const override { return "app"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;

private:
    void set_app_theme(CommandRequest& request);

    ThemeSetter m_theme;
};

} // namespace vv::fw
