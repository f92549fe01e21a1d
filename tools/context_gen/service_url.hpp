#pragma once
#include <string>
#include <string_view>

namespace vvgen {

struct ServiceUrl {
    std::string base;   // as configured, no trailing slash
    std::string origin; // the one outside origin of the content security policy
};

// A release build names an https service, whose origin is "https://" and the host alone (no port). A test
// build may instead name the loopback stand-in, http://127.0.0.1:<port>, which is its own origin. Throws
// otherwise.
ServiceUrl parse_service_url(std::string_view url, bool test_build);

} // namespace vvgen
