// libFuzzer target over the task browser's address policy: whatever the text, an accepted address answers an
// origin that is https, on a host with a dot that is no address literal and no local name, with no userinfo
// and no port, and that origin is itself accepted unchanged.
#include "vornwork/policy.hpp"
#include "vornwork/url.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void fail(const char* why, const std::string& input, const std::string& origin) {
    std::fprintf(stderr, "check_url: %s\ninput: %s\norigin: %s\n", why, input.c_str(), origin.c_str());
    std::abort();
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    auto origin = vv::vornwork::check_url(input);
    if (!origin)
        return 0;
    const std::string& text = *origin;
    if (text.rfind("https://", 0) != 0)
        fail("not https", input, text);
    std::string host = text.substr(8);
    if (host.find_first_of("@:/[]\\?# ") != std::string::npos)
        fail("userinfo, port or path in the origin", input, text);
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    if (host.find('.') == std::string::npos || ends_with(host, ".local") || ends_with(host, ".localhost") ||
        ends_with(host, ".internal") || vv::vornwork::ends_in_number(host))
        fail("not a public host", input, text);
    auto reparsed = vv::vornwork::parse_url(text);
    if (!reparsed || reparsed->scheme != "https" || !reparsed->username.empty() ||
        !reparsed->password.empty() || reparsed->port ||
        reparsed->host_kind != vv::vornwork::HostKind::domain)
        fail("the origin does not parse back to itself", input, text);
    auto again = vv::vornwork::check_url(text);
    if (!again || *again != text)
        fail("the origin is not accepted unchanged", input, text);
    return 0;
}
