/*
 * Turns raw text into a Url by cutting it apart: scheme first, then the fragment, then query,
 * authority and path in an order that depends on the scheme. parse_url drives the work; parse_host
 * tells IPv6, opaque, IPv4 and domain hosts apart, and parse_path resolves dot segments. The
 * pieces are stored normalised and percent-encoded, so href just joins them with their separators.
 * A failing step ends the parse with an empty optional and no partial result. The functions share
 * no state; the helpers work on string_views, whose buffer must outlive them.
 */
#include "vornwork/url.hpp"

#include "core/utf8.hpp"

#include <array>
#include <unicode/uidna.h>
#include <vector>

namespace vv::vornwork {
namespace {

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hex_value(char c) {
    if (is_digit(c))
        return c - '0';
    // Setting bit 0x20 folds 'A'-'F' onto 'a'-'f', so 'B' and 'b' both give 11. The caller must
    // have checked is_hex first.
    return (c | 0x20) - 'a' + 10;
}
// Works on ASCII letters alone and ignores the locale, so the bytes of a UTF-8 character pass
// unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The percent-encode sets, from the smallest up.
enum class EncodeSet { c0, fragment, query, special_query, path, userinfo };

// Control bytes, 0x7f and the bytes from 0x80 up belong to every set, so a non-ASCII character is
// encoded byte by byte.
bool in_set(unsigned char c, EncodeSet set) {
    if (c < 0x20 || c > 0x7e)
        return true;
    switch (set) {
    case EncodeSet::c0:
        return false;
    case EncodeSet::fragment:
        return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::query:
        return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::special_query:
        // Larger sets build on smaller ones by recursion: userinfo contains path, and path
        // contains query. The fragment set stands apart, since it has the backtick but not '#'.
        return in_set(c, EncodeSet::query) || c == '\'';
    case EncodeSet::path:
        return in_set(c, EncodeSet::query) || c == '?' || c == '`' || c == '{' || c == '}';
    case EncodeSet::userinfo:
        return in_set(c, EncodeSet::path) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
               (c >= '[' && c <= '^') || c == '|';
    }
    return true;
}

// A '%' is in none of the sets, so "%41" passes through as it is and encoded input is not encoded
// twice.
void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        // With a signed char, bytes from 0x80 up would be negative and the shift below would index
        // outside kHex.
        auto c = static_cast<unsigned char>(ch);
        if (in_set(c, set)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

// Decodes in one pass: "%2541" becomes "%41", not "A". A '%' without two hex digits after it stays
// as written. The result can hold NUL or broken UTF-8, so parse_host repairs and checks it
// afterwards.
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2])) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// '%' is not listed because an opaque host may keep its escapes. forbidden_domain_char adds it for
// hosts that have already been decoded, where a remaining '%' comes from a malformed or doubly
// encoded escape.
bool forbidden_host_char(unsigned char c) {
    switch (c) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
        return true;
    default:
        return false;
    }
}

bool forbidden_domain_char(unsigned char c) {
    return forbidden_host_char(c) || c <= 0x1f || c == '%' || c == 0x7f;
}

// One IPv4 part: decimal, "0x" hexadecimal or "0" octal.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    // An empty part is no number, but a bare "0x" is: it passes here and answers 0 once its prefix
    // is gone.
    if (part.empty())
        return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        // A lone "0" is too short for this branch and stays decimal. "010" is octal 8, and "08"
        // fails because 8 is no octal digit.
        part.remove_prefix(1);
        radix = 8;
    }
    if (part.empty())
        return 0;
    std::uint64_t value = 0;
    for (char c : part) {
        int digit = -1;
        if (radix == 16 && is_hex(c))
            digit = hex_value(c);
        else if ((radix == 10 && is_digit(c)) || (radix == 8 && c >= '0' && c <= '7'))
            digit = c - '0';
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        // Anything above 2^32 fails either way; stop before it can wrap.
        if (value > 0xffffffffULL * 16)
            value = 0xffffffffULL * 16;
    }
    return value;
}

// Gives one part more than there are dots, so the result is never empty and callers may use
// back(). A trailing dot yields an empty last part. The parts are views into host.
std::vector<std::string_view> split_dots(std::string_view host) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = host.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(host.substr(start));
            break;
        }
        parts.push_back(host.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

std::string serialize_ipv4(std::uint32_t address) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xff);
        if (shift)
            out += '.';
    }
    return out;
}

// Reads the text between the brackets into eight 16-bit pieces. piece is the next slot to fill;
// compress is the slot that follows a "::", or -1 while none has been seen.
std::optional<std::array<std::uint16_t, 8>> parse_ipv6(std::string_view in) {
    std::array<std::uint16_t, 8> address{};
    int piece = 0;
    int compress = -1;
    std::size_t p = 0;
    // Past the end this gives NUL, which is no digit, colon or dot, so the lookaheads below need
    // no length check of their own.
    auto at = [&](std::size_t i) -> char {
        return i < in.size() ? in[i] : '\0';
    };
    if (at(p) == ':') {
        if (at(p + 1) != ':')
            return std::nullopt;
        p += 2;
        // The "::" uses up one piece itself, so it stands for at least one zero piece, and eight
        // written groups beside it are refused.
        compress = ++piece;
    }
    while (p < in.size()) {
        if (piece == 8)
            return std::nullopt;
        if (at(p) == ':') {
            // With a second "::" the lengths of the two gaps could not be told.
            if (compress != -1)
                return std::nullopt;
            ++p;
            compress = ++piece;
            continue;
        }
        std::uint32_t value = 0;
        int length = 0;
        while (length < 4 && p < in.size() && is_hex(at(p))) {
            value = value * 16 + static_cast<std::uint32_t>(hex_value(at(p)));
            ++p;
            ++length;
        }
        if (p < in.size() && at(p) == '.') {
            if (length == 0)
                return std::nullopt;
            p -= static_cast<std::size_t>(length);
            if (piece > 6)
                return std::nullopt;
            int numbers_seen = 0;
            while (p < in.size()) {
                int ipv4_piece = -1;
                if (numbers_seen > 0) {
                    if (at(p) == '.' && numbers_seen < 4)
                        ++p;
                    else
                        return std::nullopt;
                }
                if (!is_digit(at(p)))
                    return std::nullopt;
                while (is_digit(at(p))) {
                    int number = at(p) - '0';
                    // -1 means no digit yet. A digit after a leading zero is refused, so "01"
                    // fails here although ipv4_number would read it as octal.
                    if (ipv4_piece == -1)
                        ipv4_piece = number;
                    else if (ipv4_piece == 0)
                        return std::nullopt;
                    else
                        ipv4_piece = ipv4_piece * 10 + number;
                    if (ipv4_piece > 255)
                        return std::nullopt;
                    ++p;
                }
                // Two decimal numbers share a piece: 1 and then 2 give 1 * 0x100 + 2 = 0x0102.
                address[static_cast<std::size_t>(piece)] =
                    static_cast<std::uint16_t>(address[static_cast<std::size_t>(piece)] * 0x100 + ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece;
            }
            if (numbers_seen != 4)
                return std::nullopt;
            break;
        }
        if (p < in.size() && at(p) == ':') {
            // A single colon at the end, as in "1:", is an error. If another colon follows, the
            // next round treats it as "::".
            ++p;
            if (p >= in.size())
                return std::nullopt;
        } else if (p < in.size()) {
            return std::nullopt;
        }
        address[static_cast<std::size_t>(piece)] = static_cast<std::uint16_t>(value);
        ++piece;
    }
    if (compress != -1) {
        // The pieces written after "::" swap places with the zeros at the end, last piece first.
        // For "1::2", compress is 2 and piece is 3, so one swap moves address[2] to address[7].
        int swaps = piece - compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[static_cast<std::size_t>(piece)],
                      address[static_cast<std::size_t>(compress + swaps - 1)]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialize_ipv6(const std::array<std::uint16_t, 8>& address) {
    // The first longest run of two or more zero pieces is written as "::".
    int best = -1, best_length = 1;
    for (int i = 0; i < 8;) {
        if (address[static_cast<std::size_t>(i)] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && address[static_cast<std::size_t>(j)] == 0)
            ++j;
        // The strict comparison keeps the first of two equal runs, and starting best_length at 1
        // leaves a lone zero written out.
        if (j - i > best_length) {
            best = i;
            best_length = j - i;
        }
        i = j;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "[";
    bool ignore0 = false;
    for (int i = 0; i < 8; ++i) {
        if (ignore0 && address[static_cast<std::size_t>(i)] == 0)
            continue;
        ignore0 = false;
        if (i == best) {
            // The piece before has already written its own ':', so one more completes the "::"; at
            // position 0 both are missing.
            out += i == 0 ? "::" : ":";
            ignore0 = true;
            continue;
        }
        std::uint16_t v = address[static_cast<std::size_t>(i)];
        std::string digits;
        // The body runs at least once, so a zero piece outside the chosen run still yields "0".
        do {
            digits.insert(digits.begin(), kHex[v & 15]);
            v = static_cast<std::uint16_t>(v >> 4);
        } while (v);
        out += digits;
        if (i != 7)
            out += ':';
    }
    return out + "]";
}

// UTS #46 ToASCII with the URL Standard's options; none on any error that the standard does not ignore.
std::optional<std::string> domain_to_ascii(const std::string& domain) {
    bool ascii = true;
    for (char c : domain) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    // Plain ASCII labels need no more than lower case. A label with the "xn--" prefix goes through
    // ICU even so, because its encoded part has to be validated.
    if (ascii) {
        bool punycode = false;
        for (auto label : split_dots(domain)) {
            if (label.size() >= 4 && iequals(label.substr(0, 4), "xn--"))
                punycode = true;
        }
        if (!punycode) {
            std::string out = domain;
            for (char& c : out)
                c = lower(c);
            return out;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out(domain.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()),
                                            out.data(), static_cast<int32_t>(out.size()), &info, &status);
    // ICU returns the length it needs on overflow. The failed status must be cleared before the
    // second call, since ICU functions return at once when they are handed a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(length), '\0');
        info = UIDNA_INFO_INITIALIZER;
        length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                        static_cast<int32_t>(out.size()), &info, &status);
    }
    uidna_close(idna);
    // ICU reports faults in the name through info.errors rather than status, so both are tested.
    // The bits masked here concern empty labels, lengths and hyphen positions, and do not reject a
    // host.
    constexpr uint32_t kIgnored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                  UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                  UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (U_FAILURE(status) || (info.errors & ~kIgnored) != 0 || length <= 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

struct Host {
    HostKind kind;
    std::string text;
};

std::optional<Host> parse_host(std::string_view input, bool special) {
    if (!input.empty() && input.front() == '[') {
        // A lone "[" fails here as well, so the substr below has both brackets to strip.
        if (input.back() != ']')
            return std::nullopt;
        auto address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address)
            return std::nullopt;
        return Host{HostKind::ipv6, serialize_ipv6(*address)};
    }
    if (!special) {
        for (char c : input) {
            if (forbidden_host_char(static_cast<unsigned char>(c)))
                return std::nullopt;
        }
        std::string out;
        append_encoded(out, input, EncodeSet::c0);
        return Host{out.empty() ? HostKind::empty : HostKind::opaque, out};
    }
    // Decoding and IDNA mapping come before the character check and the IPv4 test. An escaped
    // "%2F" therefore becomes '/' and is refused, and fullwidth digits are plain digits by the
    // time they are tested.
    auto domain = lossy_utf8(percent_decode(input));
    auto ascii = domain_to_ascii(domain);
    if (!ascii || ascii->empty())
        return std::nullopt;
    for (char c : *ascii) {
        if (forbidden_domain_char(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    if (ends_in_number(*ascii)) {
        auto address = parse_ipv4(*ascii);
        if (!address)
            return std::nullopt;
        return Host{HostKind::ipv4, serialize_ipv4(*address)};
    }
    return Host{HostKind::domain, *ascii};
}

bool special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

bool single_dot(std::string_view s) {
    return s == "." || iequals(s, "%2e");
}
// Escaped dots count as dots, so "/a/%2e%2E/b" resolves to "/b" just like "/a/../b".
bool double_dot(std::string_view s) {
    return s == ".." || iequals(s, ".%2e") || iequals(s, "%2e.") || iequals(s, "%2e%2e");
}
bool windows_drive_letter(std::string_view s, bool normalized_only) {
    return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || (!normalized_only && s[1] == '|'));
}

// A hierarchical path: segments split at "/" (and "\" for special schemes), dot segments resolved.
std::string parse_path(std::string_view in, bool special, bool file) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The output loop writes a '/' before each segment, so one leading separator is skipped here;
    // "a" and "/a" both give "/a".
    if (!in.empty() && (in[0] == '/' || (special && in[0] == '\\')))
        start = 1;
    while (true) {
        std::size_t end = start;
        while (end < in.size() && !(in[end] == '/' || (special && in[end] == '\\')))
            ++end;
        std::string_view raw = in.substr(start, end - start);
        bool last = end >= in.size();
        if (double_dot(raw)) {
            // At the root there is nothing to remove. In a file path a drive letter standing alone
            // is kept: "/C:/../x" gives "/C:/x".
            if (!segments.empty() &&
                !(file && segments.size() == 1 && windows_drive_letter(segments[0], true)))
                segments.pop_back();
            // The empty segment becomes the trailing slash: "/a/b/.." gives "/a/".
            if (last)
                segments.emplace_back();
        } else if (single_dot(raw)) {
            if (last)
                segments.emplace_back();
        } else {
            std::string segment;
            append_encoded(segment, raw, EncodeSet::path);
            // Applies to the first segment of a file path: "C|/x" becomes "/C:/x", while a later
            // "C|" keeps its bar.
            if (file && segments.empty() && windows_drive_letter(segment, false))
                segment[1] = ':';
            segments.push_back(std::move(segment));
        }
        if (last)
            break;
        start = end + 1;
    }
    std::string out;
    for (const auto& segment : segments) {
        out += '/';
        out += segment;
    }
    return out;
}

} // namespace

bool Url::special() const {
    return special_scheme(scheme);
}

std::optional<std::uint16_t> Url::default_port() const {
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return std::nullopt;
}

std::string Url::href() const {
    std::string out = scheme + ":";
    if (host_kind != HostKind::none) {
        out += "//";
        // Either part alone calls for the "@", so a password without a username is written as
        // ":pw@".
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty())
                out += ":" + password;
            out += "@";
        }
        out += host;
        if (port)
            out += ":" + std::to_string(*port);
    } else if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        // Without a host, a path starting with "//" would be read back as an authority. The "/."
        // prevents that, and parse_path drops it again as a dot segment.
        out += "/.";
    }
    out += path;
    if (query)
        out += "?" + *query;
    if (fragment)
        out += "#" + *fragment;
    return out;
}

bool ends_in_number(std::string_view host) {
    auto parts = split_dots(host);
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    auto last = parts.back();
    if (last.empty())
        return false;
    // The digit test also catches what ipv4_number rejects. "09" is not valid octal, yet it counts
    // as a number here, so parse_host refuses the host instead of taking it for a domain.
    bool digits = true;
    for (char c : last) {
        if (!is_digit(c))
            digits = false;
    }
    return digits || ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view host) {
    auto parts = split_dots(host);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto number = ipv4_number(part);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255)
            return std::nullopt;
    }
    const std::size_t n = numbers.size();
    // The limit is 2^32 for one part, 2^24 for two and 2^8 for four. n lies between 1 and 4 here,
    // and the shift by 32 needs the 64-bit constant.
    if (numbers.back() >= (1ULL << (8 * (5 - n))))
        return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < n; ++i)
        address += numbers[i] << (8 * (3 - i));
    return static_cast<std::uint32_t>(address);
}

std::optional<Url> parse_url(std::string_view raw) {
    // Leading and trailing C0 controls and spaces go, then every tab and newline.
    while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 0x20)
        raw.remove_prefix(1);
    while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 0x20)
        raw.remove_suffix(1);
    std::string input;
    input.reserve(raw.size());
    for (char c : raw) {
        if (c != '\t' && c != '\n' && c != '\r')
            input += c;
    }
    // The views below point into input, so it has to live until the return; the Url holds strings
    // of its own.
    std::string_view in = input;

    Url url;
    if (in.empty() || !is_alpha(in[0]))
        return std::nullopt;
    std::size_t colon = 0;
    while (colon < in.size() && (is_alpha(in[colon]) || is_digit(in[colon]) || in[colon] == '+' ||
                                 in[colon] == '-' || in[colon] == '.'))
        ++colon;
    // A host and port without a scheme still pass: "example:80" has the scheme "example" and the
    // opaque path "80".
    if (colon >= in.size() || in[colon] != ':')
        return std::nullopt;
    for (char c : in.substr(0, colon))
        url.scheme += lower(c);
    std::string_view rest = in.substr(colon + 1);
    const bool special = url.special();
    const bool file = url.scheme == "file";
    auto is_slash = [&](char c) {
        return c == '/' || (special && c == '\\');
    };

    // The fragment and the query are cut off first; neither can hold the other's marker before it.
    auto hash = rest.find('#');
    if (hash != std::string_view::npos) {
        url.fragment.emplace();
        append_encoded(*url.fragment, rest.substr(hash + 1), EncodeSet::fragment);
        rest = rest.substr(0, hash);
    }
    // Cuts part at its first '?', so later ones belong to the query. It must run after the
    // fragment is gone, or a '?' inside the fragment would start a query.
    auto take_query = [&](std::string_view& part) {
        auto q = part.find('?');
        if (q != std::string_view::npos) {
            url.query.emplace();
            append_encoded(*url.query, part.substr(q + 1),
                           special ? EncodeSet::special_query : EncodeSet::query);
            part = part.substr(0, q);
        }
    };

    if (file) {
        take_query(rest);
        std::size_t slashes = 0;
        while (slashes < rest.size() && is_slash(rest[slashes]))
            ++slashes;
        url.host_kind = HostKind::empty;
        std::string_view path_part = rest;
        if (slashes >= 2) {
            std::string_view after = rest.substr(2);
            std::size_t end = 0;
            while (end < after.size() && !is_slash(after[end]))
                ++end;
            std::string_view host = after.substr(0, end);
            if (windows_drive_letter(host, false)) {
                path_part = after;
            } else {
                path_part = after.substr(end);
                if (!host.empty()) {
                    auto parsed = parse_host(host, true);
                    if (!parsed)
                        return std::nullopt;
                    if (parsed->text != "localhost") {
                        url.host_kind = parsed->kind;
                        url.host = parsed->text;
                    }
                }
            }
        }
        url.path = parse_path(path_part, true, true);
        if (url.host_kind == HostKind::empty)
            url.host.clear();
        return url;
    }

    std::string_view authority;
    bool has_authority = false;
    if (special) {
        std::size_t skip = 0;
        while (skip < rest.size() && is_slash(rest[skip]))
            ++skip;
        rest = rest.substr(skip);
        has_authority = true;
    } else if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
        rest = rest.substr(2);
        has_authority = true;
    }

    if (has_authority) {
        std::size_t end = 0;
        while (end < rest.size() && !is_slash(rest[end]) && rest[end] != '?')
            ++end;
        authority = rest.substr(0, end);
        rest = rest.substr(end);
        auto at = authority.rfind('@');
        std::string_view host_port = authority;
        if (at != std::string_view::npos) {
            std::string_view userinfo = authority.substr(0, at);
            host_port = authority.substr(at + 1);
            auto user_end = userinfo.find(':');
            std::string_view user = userinfo.substr(0, user_end);
            append_encoded(url.username, user, EncodeSet::userinfo);
            if (user_end != std::string_view::npos)
                append_encoded(url.password, userinfo.substr(user_end + 1), EncodeSet::userinfo);
            if (host_port.empty())
                return std::nullopt;
        }
        // The port begins at the first ":" outside brackets.
        std::size_t port_at = std::string_view::npos;
        bool brackets = false;
        for (std::size_t i = 0; i < host_port.size(); ++i) {
            if (host_port[i] == '[')
                brackets = true;
            else if (host_port[i] == ']')
                brackets = false;
            else if (host_port[i] == ':' && !brackets) {
                port_at = i;
                break;
            }
        }
        std::string_view host_text = host_port.substr(0, port_at);
        if (host_text.empty() &&
            (special || port_at != std::string_view::npos || at != std::string_view::npos))
            return std::nullopt;
        if (host_text.empty()) {
            url.host_kind = HostKind::empty;
        } else {
            auto host = parse_host(host_text, special);
            if (!host)
                return std::nullopt;
            url.host_kind = host->kind;
            url.host = host->text;
        }
        if (port_at != std::string_view::npos) {
            std::string_view digits = host_port.substr(port_at + 1);
            std::uint32_t port = 0;
            for (char c : digits) {
                if (!is_digit(c))
                    return std::nullopt;
                port = port * 10 + static_cast<std::uint32_t>(c - '0');
                // Testing after each digit keeps port from overflowing however long the text is.
                // Leading zeros do no harm: "00080" is 80.
                if (port > 65535)
                    return std::nullopt;
            }
            if (!digits.empty() && port != url.default_port())
                url.port = static_cast<std::uint16_t>(port);
        }
        take_query(rest);
        if (special || !rest.empty())
            url.path = parse_path(rest, special, false);
        return url;
    }

    take_query(rest);
    // One leading slash without an authority still makes a hierarchical path: "foo:/a/../b" gives
    // "/b", and host_kind stays none.
    if (!rest.empty() && rest[0] == '/') {
        url.path = parse_path(rest, false, false);
    } else {
        // An opaque path: kept as written, C0 controls and non-ASCII encoded.
        append_encoded(url.path, rest, EncodeSet::c0);
        if (!url.query && !url.fragment) {
            while (!url.path.empty() && url.path.back() == ' ')
                url.path.pop_back();
        }
    }
    return url;
}

} // namespace vv::vornwork
