#include "framework/opener.hpp"

#include "framework/app_core.hpp"
#include "framework/app_handle.hpp"
#include "framework/command.hpp"
#include "framework/plugin_call.hpp"
#include "framework/uri.hpp"

#include <cstdio>
#include <glib.h>

namespace vv::fw {

bool is_openable_url(std::string_view url) {
    const auto scheme = uri_scheme(url);
    if (!scheme) {
        return false;
    }
    if (*scheme == "mailto" || *scheme == "tel") {
        return true;
    }
    if (*scheme != "http" && *scheme != "https") {
        return false;
    }
    // "http://*" and "https://*": a web address names its host.
    const std::string text(url);
    GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    const bool has_host = parsed && g_uri_get_host(parsed) && *g_uri_get_host(parsed);
    if (parsed) {
        g_uri_unref(parsed);
    }
    return has_host;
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

Status OpenerService::setup(const AppHandle& app, PluginCommands& commands) {
    app.core().opener = [opener = m_opener](const std::string& url) {
        if (auto opened = opener(url); !opened) {
            // The URL may carry a one-time code; only the failure is worth a line.
            std::fprintf(stderr, "opener: %s\n",
                         opened.error().rfind("Not allowed", 0) == 0 ? "refused a URL"
                                                                     : opened.error().c_str());
        }
    };
    auto added = commands.add("plugin:opener|open_url", [opener = m_opener](CommandRequest& request) {
        PluginArgs args(request);
        auto url = args.string("url");
        if (!url) {
            request.responder.reject(url.error());
            return;
        }
        // A program named by the page would run whatever it names.
        if (args.find("with")) {
            request.responder.reject("Not allowed to open url " + *url + " with another program");
            return;
        }
        if (!is_openable_url(*url)) {
            request.responder.reject("Not allowed to open url " + *url);
            return;
        }
        auto opened = opener(*url);
        opened ? request.responder.resolve(json(nullptr)) : request.responder.reject(opened.error());
    });
    if (!added) {
        return added;
    }
    return commands.add("plugin:opener|reveal_item_in_dir", [](CommandRequest& request) {
        PluginArgs args(request);
        const json* paths = args.find("paths");
        const json* path = args.find("path");
        std::string named = path && path->is_string() ? path->get<std::string>() : "";
        if (named.empty() && paths && paths->is_array() && !paths->empty() && paths->front().is_string()) {
            named = paths->front().get<std::string>();
        }
        request.responder.reject("Not allowed to reveal path " + named);
    });
}

} // namespace vv::fw
