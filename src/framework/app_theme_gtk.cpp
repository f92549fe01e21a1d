// The application theme: GTK's dark preference, which the windows and the web views follow.
#include "framework/app_service.hpp"

#include <gtk/gtk.h>
#include <memory>

namespace vv::fw {

ThemeSetter gtk_theme_setter() {
    // What the preference was before the page first asked, so that "no theme" gives it back.
    auto start_value = std::make_shared<std::optional<gboolean>>();
    return [start_value](std::optional<AppTheme> theme) -> Status {
        GtkSettings* settings = gtk_settings_get_default();
        if (!settings) {
            return error("the application theme cannot be set without a display");
        }
        if (!*start_value) {
            gboolean dark = FALSE;
            g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
            *start_value = dark;
        }
        const gboolean dark = theme ? gboolean(*theme == AppTheme::dark) : **start_value;
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
        return ok();
    };
}

} // namespace vv::fw
