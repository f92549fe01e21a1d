// Compiled into test builds only. Nothing here turns TLS checks off: the one certificate the test made is
// accepted for the fixture hosts, and only names under the reserved ".example" domain can be fixture hosts,
// so no environment can make the program trust a certificate for a real site.
#include "vornwork/gtk/test_sites_gtk.hpp"

#include "framework/glib_ptr.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace vv::vornwork {
namespace {

using fw::GErrorPtr;
using fw::GObjectPtr;

constexpr std::string_view kLoopbackProxy = "http://127.0.0.1:";
constexpr std::string_view kFixtureDomain = ".example";

struct ProxySettingsDeleter {
    void operator()(WebKitNetworkProxySettings* settings) const {
        webkit_network_proxy_settings_free(settings);
    }
};

bool is_loopback_proxy(std::string_view uri) {
    if (uri.substr(0, kLoopbackProxy.size()) != kLoopbackProxy)
        return false;
    const std::string_view port = uri.substr(kLoopbackProxy.size());
    return !port.empty() && port.size() <= 5 &&
           port.find_first_not_of("0123456789") == std::string_view::npos;
}

// A lower-case DNS name with at least one label before ".example".
bool is_fixture_host(std::string_view host) {
    if (host.size() <= kFixtureDomain.size() ||
        host.substr(host.size() - kFixtureDomain.size()) != kFixtureDomain)
        return false;
    if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
        return false;
    return host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-.") == std::string_view::npos;
}

} // namespace

void use_test_sites(WebKitWebContext* context) {
    const char* proxy = std::getenv("VADIVARI_TEST_TASK_PROXY");
    const char* certificate_file = std::getenv("VADIVARI_TEST_TASK_CERTIFICATE");
    const char* hosts = std::getenv("VADIVARI_TEST_TASK_HOSTS");
    if (!proxy && !certificate_file && !hosts)
        return;
    if (!proxy || !certificate_file || !hosts || !is_loopback_proxy(proxy)) {
        std::fprintf(stderr, "vadivari: test sites need a loopback proxy, a certificate file and hosts\n");
        return;
    }
    GError* raw_failure = nullptr;
    auto certificate =
        GObjectPtr<GTlsCertificate>::adopt(g_tls_certificate_new_from_file(certificate_file, &raw_failure));
    const GErrorPtr failure(raw_failure);
    if (!certificate) {
        std::fprintf(stderr, "vadivari: test sites certificate: %s\n",
                     failure ? failure->message : "unreadable");
        return;
    }
    std::istringstream names{std::string(hosts)};
    for (std::string host; names >> host;) {
        if (!is_fixture_host(host)) {
            std::fprintf(stderr, "vadivari: %s is not a fixture host; its certificate stays untrusted\n",
                         host.c_str());
            continue;
        }
        webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(), host.c_str());
    }
    const std::unique_ptr<WebKitNetworkProxySettings, ProxySettingsDeleter> settings(
        webkit_network_proxy_settings_new(proxy, nullptr));
    webkit_website_data_manager_set_network_proxy_settings(
        webkit_web_context_get_website_data_manager(context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
        settings.get());
}

} // namespace vv::vornwork
