#pragma once
// Where the main window's page may go. The window never leaves the app origin: links to the outside world go
// to the system's opener, everything else is refused. No GTK here.

#include <string_view>

namespace vv::fw {

enum class Navigation {
    allow,         // the app's own content, or what frames of it may show (about:blank, data:, blob:)
    open_external, // http, https, mailto, tel: handed to the opener, the page stays
    refuse,
};

// Judges one navigation of any frame of an app window (WebKitGTK does not say which frame it is for).
Navigation judge_navigation(std::string_view uri, std::string_view app_origin);

enum class MainFrameResponse { show, download };

// A main-frame answer that is not the app's own content (a data: or blob: document) is never shown in the
// window; it is saved as a download instead.
MainFrameResponse judge_main_frame_response(std::string_view uri, std::string_view app_origin);

} // namespace vv::fw
