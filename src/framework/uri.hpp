#pragma once
// The few URI questions the framework asks, answered with GLib's strict URI parser. No GTK here.

#include <optional>
#include <string>
#include <string_view>

namespace vv::fw {

// The lower-cased scheme of a well-formed absolute URI, else none.
std::optional<std::string> uri_scheme(std::string_view uri);

// True when `uri` lies on `origin` ("scheme://host[:port]"): same scheme, same host, same port, no user info.
// This decides whether a page is the app's own content, so anything unparsable is not.
bool is_same_origin(std::string_view uri, std::string_view origin);

} // namespace vv::fw
