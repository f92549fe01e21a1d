#pragma once
// The update feed's manifest and the version comparison that decides whether it offers anything newer. No GTK
// here.
//
// {"version": "0.6.0", "notes": "...", "pub_date": "2025-01-31T12:00:00Z",
//  "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<Base64 of the .minisig file>"}}}

#include "core/result.hpp"

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::fw {

// A semantic version with its pre-release identifiers (build metadata is kept in the text and ignored when
// comparing).
struct UpdateVersion {
    unsigned long major = 0, minor = 0, patch = 0;
    std::vector<std::string> prerelease;
    std::string text; // as written, without a leading "v"

    std::strong_ordering operator<=>(const UpdateVersion& other) const;
    bool operator==(const UpdateVersion& other) const { return (*this <=> other) == 0; }
};

// "1.2.3", "v1.2.3", "1.2.3-beta.2", "1.2.3+build.7".
Result<UpdateVersion> parse_update_version(std::string_view text);

struct UpdatePlatform {
    std::string url;
    std::string signature; // Base64 of the signature file
};

struct UpdateManifest {
    UpdateVersion version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::map<std::string, UpdatePlatform> platforms;
};

Result<UpdateManifest> parse_update_manifest(std::string_view body);

// The manifest's key for this build: "linux-" and the processor ("x86_64", "aarch64", ...).
std::string update_platform_key();

} // namespace vv::fw
