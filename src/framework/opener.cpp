#include "framework/opener.hpp"

#include "framework/app_core.hpp"
#include "framework/app_handle.hpp"
#include "framework/uri.hpp"

#include <cstdio>
#include <glib.h>

namespace vv::fw {

bool is_openable_url(std::string_view url) {
    const auto scheme = uri_scheme(url);
    return scheme && (*scheme == "http" || *scheme == "https" || *scheme == "mailto" || *scheme == "tel");
}

Status open_with_system(const std::string& url) {
    if (!is_openable_url(url)) {
        return error("Not allowed to open url " + url);
    }
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
    GError* failure = nullptr;
    // Without DO_NOT_REAP_CHILD GLib reaps the child itself.
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &failure)) {
        std::string text = failure ? failure->message : "xdg-open failed";
        g_clear_error(&failure);
        return error(text);
    }
    return ok();
}

Status OpenerService::setup(const AppHandle& app, PluginCommands&) {
    app.core().opener = [opener = m_opener](const std::string& url) {
        if (auto opened = opener(url); !opened) {
            // The URL may carry a one-time code; only the failure is worth a line.
            std::fprintf(stderr, "opener: %s\n",
                         opened.error().rfind("Not allowed", 0) == 0 ? "refused a URL"
                                                                     : opened.error().c_str());
        }
    };
    return ok();
}

} // namespace vv::fw
