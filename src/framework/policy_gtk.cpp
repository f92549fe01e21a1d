// What the web views may do beyond showing their page: navigation, new windows, downloads and permissions.
// The app windows never leave the app origin; remote windows are granted nothing.
#include "framework/host_gtk.hpp"
#include "framework/navigation_policy.hpp"
#include "framework/uri.hpp"

namespace vv::fw {
namespace {

// A missing action, request or URI becomes an empty string, so callers can build a std::string
// from the result without a null test.
const char* request_uri(WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

// Handler for "decide-policy" on app windows. Returning TRUE tells WebKit that the decision has
// been made here; FALSE leaves it to WebKit's default handling. Each path that returns TRUE must
// therefore first use, ignore or download the decision.
gboolean on_app_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                              gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    const std::string& origin = w->host->context().app_origin;
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        // Copied, because the text belongs to WebKit's request and is still needed after the
        // decision has been answered.
        const std::string uri = request_uri(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const Navigation verdict = judge_navigation(uri, origin);
        if (verdict == Navigation::allow) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        // The window stays where it is for both remaining verdicts; an external link is
        // additionally passed to the opener.
        webkit_policy_decision_ignore(decision);
        if (verdict == Navigation::open_external) {
            w->host->open_external(uri);
        }
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
        const std::string uri = request_uri(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        // Ignored whatever the verdict, since no second view is ever made. A target the app itself
        // may show, such as about:blank, therefore opens nothing, while an https link still
        // reaches the opener.
        webkit_policy_decision_ignore(decision);
        if (judge_navigation(uri, origin) == Navigation::open_external) {
            w->host->open_external(uri);
        }
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // Frames and subresources are not judged here; only the document that would fill the
        // window is.
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) {
            return FALSE;
        }
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        // Navigation lets data: and blob: through because the frame is unknown at that point. Here
        // the main frame is known, so such a document is turned into a download instead of
        // replacing the app.
        if (judge_main_frame_response(uri ? uri : "", origin) == MainFrameResponse::download) {
            webkit_policy_decision_download(decision);
            return TRUE;
        }
        return FALSE;
    }
    }
    // Reached only by a decision type without a case above, which is refused.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Microphone (no camera) and notifications, and only while the view shows the app's own content.
gboolean on_app_permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
    auto* w = static_cast<NativeWindow*>(data);
    // Judged by the page the view has committed, not by anything the request says about itself.
    const bool app_page = is_same_origin(w->committed_uri, w->host->context().app_origin);
    bool allowed = false;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        // A request that combines microphone and camera is denied as a whole, because it cannot be
        // granted in part. Screen capture is excluded in the same way.
        allowed = webkit_user_media_permission_is_for_audio_device(media) &&
                  !webkit_user_media_permission_is_for_video_device(media) &&
                  !webkit_user_media_permission_is_for_display_device(media);
    } else if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
        allowed = true;
    }
    if (allowed && app_page) {
        webkit_permission_request_allow(request);
    } else {
        // Other kinds of request, such as geolocation, leave `allowed` false and end here, as does
        // a permitted kind asked for by a foreign page.
        webkit_permission_request_deny(request);
    }
    return TRUE;
}

// For remote windows: the answer is no for every kind of request, and TRUE keeps WebKit's default
// handler from running afterwards.
gboolean deny_permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

// window.open and target=_blank never make a web view; the policy above already sent external ones out.
GtkWidget* refuse_new_view(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    // A null view tells WebKit that no window was created.
    return nullptr;
}

} // namespace

void apply_app_policies(NativeWindow& window) {
    // Lifetime: the window record outlives its view.
    g_signal_connect(window.view, "decide-policy", G_CALLBACK(on_app_decide_policy), &window);
    g_signal_connect(window.view, "permission-request", G_CALLBACK(on_app_permission), &window);
    g_signal_connect(window.view, "create", G_CALLBACK(refuse_new_view), &window);
}

// Connects no "decide-policy" handler, so the app-origin rules above do not apply to remote
// windows.
void apply_remote_policies(NativeWindow& window) {
    g_signal_connect(window.view, "permission-request", G_CALLBACK(deny_permission), &window);
    g_signal_connect(window.view, "create", G_CALLBACK(refuse_new_view), &window);
}

} // namespace vv::fw
