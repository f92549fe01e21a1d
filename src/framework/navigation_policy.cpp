/*
 * Sorts URIs into what an app window may load, what goes to the external opener and what is
 * refused. The app origin is tested first, so an app served over http or https is not sent outside
 * by the scheme test further down.
 */
#include "framework/navigation_policy.hpp"

#include "framework/uri.hpp"

namespace vv::fw {

Navigation judge_navigation(std::string_view uri, std::string_view app_origin) {
    if (is_same_origin(uri, app_origin)) {
        return Navigation::allow;
    }
    if (uri == "about:blank" || uri == "about:srcdoc") {
        return Navigation::allow;
    }
    const auto scheme = uri_scheme(uri);
    if (!scheme) {
        return Navigation::refuse;
    }
    if (*scheme == "data" || *scheme == "blob") {
        return Navigation::allow;
    }
    if (*scheme == "http" || *scheme == "https" || *scheme == "mailto" || *scheme == "tel") {
        return Navigation::open_external;
    }
    // Schemes not named above, such as file or javascript, end here.
    return Navigation::refuse;
}

MainFrameResponse judge_main_frame_response(std::string_view uri, std::string_view app_origin) {
    return is_same_origin(uri, app_origin) ? MainFrameResponse::show : MainFrameResponse::download;
}

} // namespace vv::fw
