/*
 * Accepts a service URL only when it matches one of two patterns and returns it with the origin
 * derived from it; regex_match covers the whole text, so a path or a trailing slash is refused.
 */
#include "service_url.hpp"

#include <regex>
#include <stdexcept>

namespace vvgen {

ServiceUrl parse_service_url(std::string_view url, bool test_build) {
    const std::string text(url);
    std::smatch match;
    static const std::regex https_url(R"(^https://([A-Za-z0-9.-]+)(:[0-9]+)?$)");
    static const std::regex loopback_url(R"(^http://127\.0\.0\.1:[0-9]+$)");
    if (std::regex_match(text, match, https_url)) {
        return {text, "https://" + match[1].str()};
    }
    // The http form is open to test builds alone; other builds fall through to the exception.
    if (test_build && std::regex_match(text, loopback_url)) {
        return {text, text};
    }
    throw std::runtime_error("service URL must be https://<host>" +
                             std::string(test_build ? " or http://127.0.0.1:<port>" : "") + ", got '" + text +
                             "'");
}

} // namespace vvgen
