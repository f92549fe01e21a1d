/*
 * Turns the text of an update feed into checked values and puts versions in order.
 * parse_update_manifest reads the JSON, hands the version text to parse_update_version and copies
 * out the notes, date and platform entries; the first problem ends it with an error, so a caller
 * gets a whole manifest or none. The ordering relies on what the version parser has refused, such
 * as numeric identifiers with leading zeros. Results own their strings, so the input may go away
 * after the call.
 */
#include "framework/update_manifest.hpp"

#include "core/json.hpp"

#include <charconv>

namespace vv::fw {
namespace {

bool is_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool is_identifier(std::string_view s) {
    return !s.empty() &&
           s.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-") ==
               std::string_view::npos;
}

std::optional<unsigned long> number(std::string_view s) {
    // No leading zeros, except a lone zero.
    if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) {
        return std::nullopt;
    }
    unsigned long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value too large for unsigned long is reported through ec, so an overflowing number is
    // refused instead of being wrapped or clipped.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// Keeps empty pieces and returns at least one: "1..2" gives "1", "" and "2", and an empty text
// gives one empty piece. The version parser needs this, as the empty piece then fails its checks.
// The pieces point into the input.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        s.remove_prefix(at + 1);
    }
}

Error invalid(const std::string& why) {
    return error("invalid update manifest: " + why);
}

Result<std::optional<std::string>> optional_text(const json& manifest, const char* key) {
    auto it = manifest.find(key);
    if (it == manifest.end() || it->is_null()) {
        return std::optional<std::string>();
    }
    if (!it->is_string()) {
        return invalid(std::string(key) + " must be text");
    }
    return std::optional<std::string>(it->get<std::string>());
}

} // namespace

std::strong_ordering UpdateVersion::operator<=>(const UpdateVersion& other) const {
    if (auto c = major <=> other.major; c != 0) {
        return c;
    }
    if (auto c = minor <=> other.minor; c != 0) {
        return c;
    }
    if (auto c = patch <=> other.patch; c != 0) {
        return c;
    }
    // A pre-release comes before its release.
    if (prerelease.empty() || other.prerelease.empty()) {
        // false sorts before true, so the side with the empty list, the release, is the greater:
        // 1.0.0 comes after 1.0.0-beta. Two releases are equal here.
        return prerelease.empty() <=> other.prerelease.empty();
    }
    for (std::size_t i = 0; i < prerelease.size() && i < other.prerelease.size(); ++i) {
        const auto& a = prerelease[i];
        const auto& b = other.prerelease[i];
        const bool a_num = is_digits(a), b_num = is_digits(b);
        if (a_num && b_num) {
            // Numeric identifiers have no leading zeros, so the longer one is the larger.
            if (auto c = a.size() <=> b.size(); c != 0) {
                return c;
            }
        } else if (a_num != b_num) {
            return a_num ? std::strong_ordering::less : std::strong_ordering::greater;
        }
        // Two numbers have equal lengths by now, so comparing characters gives numeric order: "9"
        // against "10" was settled by length, "10" against "12" is settled here.
        if (auto c = a.compare(b) <=> 0; c != 0) {
            return c;
        }
    }
    // When the shared identifiers are equal, the shorter list comes first: 1.0.0-beta before
    // 1.0.0-beta.1.
    return prerelease.size() <=> other.prerelease.size();
}

Result<UpdateVersion> parse_update_version(std::string_view text) {
    const std::string written(text);
    if (!text.empty() && text[0] == 'v') {
        text.remove_prefix(1);
    }
    UpdateVersion version;
    version.text = std::string(text);
    const auto bad = [&] {
        return error("not a semantic version: " + written);
    };

    // Build metadata must come off before the search for a dash, since it may hold dashes itself:
    // the one in "1.2.3+build-7" starts no pre-release.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto part : split(text.substr(plus + 1), '.')) {
            if (!is_identifier(part)) {
                return bad();
            }
        }
        text = text.substr(0, plus);
    }
    // Only the first dash splits: "1.2.3-beta-2.1" gives "beta-2" and "1". "1.2.3-" fails on its
    // empty identifier, so an empty list can only mean a release.
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto part : split(text.substr(dash + 1), '.')) {
            if (!is_identifier(part) || (is_digits(part) && part.size() > 1 && part[0] == '0')) {
                return bad();
            }
            version.prerelease.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    const auto core = split(text, '.');
    if (core.size() != 3) {
        return bad();
    }
    auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
    if (!major || !minor || !patch) {
        return bad();
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

Result<UpdateManifest> parse_update_manifest(std::string_view body) {
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and
    // fails the next check.
    const json manifest = json::parse(body.begin(), body.end(), nullptr, false);
    if (!manifest.is_object()) {
        return invalid("not a JSON object");
    }
    UpdateManifest parsed;
    auto version = manifest.find("version");
    if (version == manifest.end() || !version->is_string()) {
        return invalid("no version");
    }
    auto parsed_version = parse_update_version(version->get<std::string>());
    if (!parsed_version) {
        return invalid(parsed_version.error());
    }
    parsed.version = std::move(*parsed_version);
    auto notes = optional_text(manifest, "notes");
    auto pub_date = optional_text(manifest, "pub_date");
    if (!notes || !pub_date) {
        return !notes ? std::move(notes).take_error() : std::move(pub_date).take_error();
    }
    parsed.notes = std::move(*notes);
    parsed.pub_date = std::move(*pub_date);
    auto platforms = manifest.find("platforms");
    if (platforms == manifest.end() || !platforms->is_object()) {
        return invalid("no platforms");
    }
    // Entries for other processors are checked too, so one bad entry refuses the whole manifest.
    for (const auto& [key, entry] : platforms->items()) {
        if (!entry.is_object()) {
            return invalid("the platform " + key + " is not an object");
        }
        auto url = entry.find("url");
        auto signature = entry.find("signature");
        if (url == entry.end() || !url->is_string() || signature == entry.end() || !signature->is_string()) {
            return invalid("the platform " + key + " needs a url and a signature");
        }
        parsed.platforms[key] = {url->get<std::string>(), signature->get<std::string>()};
    }
    return parsed;
}

std::string update_platform_key() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#elif defined(__arm__)
    return "linux-armv7";
#else
    return "linux-unknown";
#endif
}

} // namespace vv::fw
