#pragma once
// The application context: everything fixed at build time. Generated from config/ and dist/ by the tools/
// generators; built once by build_app_context on the start-up thread and kept for the life of the process.
// No GTK here.

#include "core/json.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

struct WindowConfig {
    std::string label;
    bool create = true;
    std::string url; // application path, e.g. "index.html"
    std::string title;
    int width = 0, height = 0;
    int min_width = 0, min_height = 0;
    std::optional<int> max_width, max_height, x, y;
    bool center = false;
    bool decorations = true;
    bool shadow = true;
    bool drag_drop_enabled = false;
    bool resizable = true;
    bool maximizable = true, minimizable = true, closable = true;
    bool visible = true;
    bool focus = true, focusable = true;
    bool fullscreen = false, maximized = false;
    bool transparent = false;
    bool always_on_top = false, always_on_bottom = false, skip_taskbar = false;
    bool content_protected = false, visible_on_all_workspaces = false;
    std::optional<std::string> theme;
    bool incognito = false;
    bool javascript_enabled = true;
    bool zoom_hotkeys_enabled = false;
    bool use_https_scheme = false;
    std::optional<bool> devtools;
    bool browser_extensions_enabled = false;
    bool general_autofill_enabled = true;
    // The configured keys that mean nothing on this platform (other systems' keys, and the ones left unset as
    // null), carried as configured and acted on by nothing here.
    ordered_json other_settings = ordered_json::object();
};

struct PackageInfo {
    std::string name;
    std::string version;
    std::vector<std::string> authors;
    std::string description;
    std::string package_name;
};

struct SemVer {
    unsigned major = 0, minor = 0, patch = 0;
    auto operator<=>(const SemVer&) const = default;
};

// One embedded asset: its key ("/index.html", "/assets/x.js") and its Brotli-compressed bytes. Identical
// files share one blob.
struct EmbeddedAsset {
    std::string_view key;
    std::span<const std::uint8_t> brotli;
};

// The embedded web asset set as the generator writes it: the table sorted by key, the CSP hashes of the
// script assets in key order ("'sha256-...'"), and the per-page hashes of inline scripts.
struct EmbeddedAssetSet {
    std::span<const EmbeddedAsset> table;
    std::vector<std::string> script_hashes;
    std::map<std::string, std::vector<std::string>> page_hashes;

    // The asset with this exact key, if any.
    const EmbeddedAsset* find(std::string_view key) const;
};

// One row of the capability table: a command key the page may call, for which windows, from local content
// only.
struct CapabilityRow {
    std::string key;                   // e.g. "plugin:window|close"
    std::vector<std::string> windows;  // glob patterns, here only "main"
    std::vector<std::string> webviews; // glob patterns, here none
    bool local_only = true;            // admits pages served from the embedded assets only
    std::optional<std::string> scope;  // id into CapabilityTable::scopes
};

struct CapabilityScope {
    json allow = json::array();
    json deny = json::array();
};

struct CapabilityTable {
    std::vector<CapabilityRow> rows; // sorted by key
    std::map<std::string, CapabilityScope> scopes;
    // Scopes that hold for a whole service whatever row admitted the call (the opener's URL patterns).
    std::map<std::string, CapabilityScope> service_scopes;
};

struct WindowIcon {
    unsigned width = 32, height = 32;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

struct AppContext {
    std::string product_name;
    SemVer version;
    std::string version_text;
    std::string identifier;
    PackageInfo package;
    std::vector<WindowConfig> windows;
    std::string csp;     // release policy, no hashes
    std::string dev_csp; // carried, ignored by release builds
    std::string dev_url;
    std::string frontend_dist;
    std::vector<std::string> bundle_icons;
    ordered_json plugins;    // {"deep-link": {...}, "updater": {...}}
    std::string service_url; // build-time base URL of the service, no trailing slash
    std::string service_origin;
    // The origin the embedded assets are served under (the app scheme's plain form).
    std::string app_origin = "vadivari://localhost";
    WindowIcon window_icon;
    CapabilityTable capabilities;
    EmbeddedAssetSet assets;
};

// Builds the context around the asset set; runs once on the start-up thread. Throws only on a broken build.
AppContext build_app_context(EmbeddedAssetSet assets);

// The asset set compiled into this executable (generated).
EmbeddedAssetSet embedded_assets();

} // namespace vv
