// Downloads: the app windows' go into Downloads under a cleaned, unique name and never overwrite; everything
// else is cancelled.
#include "framework/download_name.hpp"
#include "framework/host_gtk.hpp"

#include <filesystem>
#include <system_error>

namespace vv::fw {
namespace {

std::filesystem::path downloads_folder() {
    namespace fs = std::filesystem;
    const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    const char* home = g_get_home_dir();
    // Without a configured Downloads folder GLib answers the home folder itself.
    if (special && *special && (!home || fs::path(special) != fs::path(home))) {
        return special;
    }
    return fs::path(home ? home : "/tmp") / "Downloads";
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
    const auto folder = downloads_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto target = unique_download_path(folder, clean_download_name(suggested ? suggested : ""));
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, target.c_str());
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    auto* host = static_cast<GtkHost*>(data);
    NativeWindow* window = host->find(webkit_download_get_web_view(download));
    if (!window || !window->app_content || window->label.rfind("work-", 0) == 0) {
        webkit_download_cancel(download);
        return;
    }
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

} // namespace

void connect_downloads(WebKitWebContext* context, GtkHost& host) {
    // Lifetime: the host outlives its web contexts' signals.
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &host);
}

} // namespace vv::fw
