// The web contexts: the app's, with its storage, scheme and downloads, and the remote windows'.
#include "core/app_data.hpp"
#include "framework/host_gtk.hpp"

namespace vv::fw {
namespace {

constexpr const char* kAppScheme = "vadivari";

#ifdef VADIVARI_TEST_BUILD
// WebKitWebDriver's session asks for a browsing context: it gets the main window's view, which was made with
// is-controlled-by-automation.
GtkWidget* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
    WebKitWebView* view = static_cast<GtkHost*>(data)->automation_view();
    return view ? GTK_WIDGET(view) : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* host = static_cast<GtkHost*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, host->context().product_name.c_str());
    const auto& v = host->context().version;
    webkit_application_info_set_version(info, guint64(v.major), guint64(v.minor), guint64(v.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), host);
}
#endif

} // namespace

WebContexts::WebContexts(GtkHost& host, AssetProtocol protocol)
    : m_host(host), m_protocol(std::move(protocol)) {}

WebContexts::~WebContexts() = default;

Result<std::unique_ptr<WebContexts>> WebContexts::create(GtkHost& host, const AppContext& context,
                                                         AssetProtocol protocol) {
    auto data_dir = app_data_dir();
    if (!data_dir) {
        return std::move(data_dir).take_error();
    }
    std::unique_ptr<WebContexts> contexts(new WebContexts(host, std::move(protocol)));
    // Fixed folders, so that local storage survives restarts.
    const std::string data = (*data_dir / "webview" / "data").string();
    const std::string cache = (*data_dir / "webview" / "cache").string();
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    contexts->m_app =
        GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    WebKitWebContext* app = contexts->m_app.get();

    // Lifetime: the contexts object lives as long as the host, which outlives the event loop.
    webkit_web_context_register_uri_scheme(app, kAppScheme, handle_scheme_request, contexts.get(), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(app);
    // A secure context (Web Crypto, randomUUID, the clipboard) whose fetches CORS applies to.
    webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
    connect_downloads(app, host);
    // WebKit answers notification requests itself from this list: the app's own origin may notify, no other.
    WebKitSecurityOrigin* app_origin = webkit_security_origin_new_for_uri(context.app_origin.c_str());
    GList* allowed = g_list_append(nullptr, app_origin);
    webkit_web_context_initialize_notification_permissions(app, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(app_origin);

#ifdef VADIVARI_TEST_BUILD
    if (host.automation()) {
        webkit_web_context_set_automation_allowed(app, TRUE);
        g_signal_connect(app, "automation-started", G_CALLBACK(on_automation_started), &host);
    }
#endif
    return contexts;
}

WebKitWebContext* WebContexts::remote() {
    if (!m_remote) {
        m_remote = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_ephemeral());
        connect_downloads(m_remote.get(), m_host);
    }
    return m_remote.get();
}

} // namespace vv::fw
