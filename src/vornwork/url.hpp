#pragma once
// An absolute-URL parser after the WHATWG URL Standard, as far as the task browser's address policy needs it:
// special schemes in full (tab and newline removal, trimming, backslashes, userinfo, ports, percent-decoded
// hosts, IDNA to ASCII, the IPv4 number forms, IPv6), other schemes with their opaque hosts and paths. No
// relative references: there is never a base URL here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vv::vornwork {

enum class HostKind {
    none,   // no host at all (mailto:, javascript:, data:)
    empty,  // an empty host (file:///x, foo://)
    domain, // a domain in its ASCII form
    ipv4,   // an IPv4 address, dotted decimal
    ipv6,   // an IPv6 address, in brackets
    opaque, // the host of a scheme that is not special
};

struct Url {
    std::string scheme; // lower case, without ":"
    std::string username;
    std::string password;
    HostKind host_kind = HostKind::none;
    std::string host;                  // serialised; empty for none and empty
    std::optional<std::uint16_t> port; // none when absent or the scheme's default
    std::string path;                  // serialised
    std::optional<std::string> query;  // without "?"
    std::optional<std::string> fragment;

    bool special() const;
    // The scheme's default port, or none.
    std::optional<std::uint16_t> default_port() const;
    std::string href() const;
};

// The parsed URL, or none when the text is not an absolute URL.
std::optional<Url> parse_url(std::string_view input);

// The IPv4 number forms: true when the host's last label (before one trailing dot) is a number, in which case
// the host must parse as an IPv4 address.
bool ends_in_number(std::string_view host);
// Dotted, hexadecimal, octal and short forms; none when the text is not an IPv4 address.
std::optional<std::uint32_t> parse_ipv4(std::string_view host);

} // namespace vv::vornwork
