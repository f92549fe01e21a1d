/*
 * Turns one window's JSON object into C++ assignment statements, driven by a single table that
 * pairs each JSON key with a struct member and a kind. The input is first searched for keys
 * outside the table, then the table is walked and each value is checked and written according to
 * its kind. Settings without a member are gathered into one JSON object, which the last statement
 * parses when the generated code runs. The first problem throws, so a caller never receives
 * partial output.
 */
#include "window_config.hpp"

#include "cpp_source.hpp"

#include <set>
#include <stdexcept>
#include <string_view>

namespace vvgen {
namespace {

// Decides both which JSON type is accepted and how it is written. The optional kinds also accept
// null and then write no statement, which leaves the member as the generated code's struct
// initialises it. Null is an error for the plain kinds, while `other` takes any value unchecked.
enum class Kind { boolean, integer, optional_integer, text, optional_text, optional_boolean, other };

// A row with a member needs a kind other than `other`, since its name is pasted unchecked into the
// generated code, where a misspelling shows up only when that code is compiled.
struct Field {
    std::string_view key;
    std::string_view member; // member of vv::WindowConfig; empty for Kind::other
    Kind kind;
};

// Every key the window configuration has. The ones without a member are carried in `other_settings`.
constexpr Field kFields[] = {
    {"label", "label", Kind::text},
    {"create", "create", Kind::boolean},
    {"url", "url", Kind::text},
    {"title", "title", Kind::text},
    {"width", "width", Kind::integer},
    {"height", "height", Kind::integer},
    {"minWidth", "min_width", Kind::integer},
    {"minHeight", "min_height", Kind::integer},
    {"maxWidth", "max_width", Kind::optional_integer},
    {"maxHeight", "max_height", Kind::optional_integer},
    {"x", "x", Kind::optional_integer},
    {"y", "y", Kind::optional_integer},
    {"center", "center", Kind::boolean},
    {"decorations", "decorations", Kind::boolean},
    {"shadow", "shadow", Kind::boolean},
    {"dragDropEnabled", "drag_drop_enabled", Kind::boolean},
    {"resizable", "resizable", Kind::boolean},
    {"maximizable", "maximizable", Kind::boolean},
    {"minimizable", "minimizable", Kind::boolean},
    {"closable", "closable", Kind::boolean},
    {"visible", "visible", Kind::boolean},
    {"focus", "focus", Kind::boolean},
    {"focusable", "focusable", Kind::boolean},
    {"fullscreen", "fullscreen", Kind::boolean},
    {"maximized", "maximized", Kind::boolean},
    {"transparent", "transparent", Kind::boolean},
    {"alwaysOnTop", "always_on_top", Kind::boolean},
    {"alwaysOnBottom", "always_on_bottom", Kind::boolean},
    {"skipTaskbar", "skip_taskbar", Kind::boolean},
    {"contentProtected", "content_protected", Kind::boolean},
    {"visibleOnAllWorkspaces", "visible_on_all_workspaces", Kind::boolean},
    {"theme", "theme", Kind::optional_text},
    {"incognito", "incognito", Kind::boolean},
    {"javascriptEnabled", "javascript_enabled", Kind::boolean},
    {"zoomHotkeysEnabled", "zoom_hotkeys_enabled", Kind::boolean},
    {"useHttpsScheme", "use_https_scheme", Kind::boolean},
    {"devtools", "devtools", Kind::optional_boolean},
    {"browserExtensionsEnabled", "browser_extensions_enabled", Kind::boolean},
    {"generalAutofillEnabled", "general_autofill_enabled", Kind::boolean},
    {"userAgent", "", Kind::other},
    {"proxyUrl", "", Kind::other},
    {"dataDirectory", "", Kind::other},
    {"dataStoreIdentifier", "", Kind::other},
    {"additionalBrowserArgs", "", Kind::other},
    {"backgroundColor", "", Kind::other},
    {"backgroundThrottling", "", Kind::other},
    {"windowEffects", "", Kind::other},
    {"preventOverflow", "", Kind::other},
    {"parent", "", Kind::other},
    {"windowClassname", "", Kind::other},
    {"scrollBarStyle", "", Kind::other},
    {"titleBarStyle", "", Kind::other},
    {"trafficLightPosition", "", Kind::other},
    {"hiddenTitle", "", Kind::other},
    {"acceptFirstMouse", "", Kind::other},
    {"tabbingIdentifier", "", Kind::other},
    {"allowLinkPreview", "", Kind::other},
    {"disableInputAccessoryView", "", Kind::other},
    {"activityName", "", Kind::other},
    {"createdByActivityName", "", Kind::other},
    {"requestedBySceneIdentifier", "", Kind::other},
};

[[noreturn]] void fail(std::string_view key, std::string_view what) {
    throw std::runtime_error("window key '" + std::string(key) + "': " + std::string(what));
}

} // namespace

std::string window_config_source(const nlohmann::ordered_json& window, const std::string& variable) {
    if (!window.is_object()) {
        throw std::runtime_error("a window must be a JSON object");
    }
    // The views point at the string literals in the table, which live for the whole program, so
    // the set needs no copies.
    std::set<std::string_view> known;
    for (const auto& field : kFields) {
        known.insert(field.key);
    }
    // Unknown keys must be looked for separately, because the main loop visits only the table's
    // keys and would pass over an extra or misspelt one in silence.
    for (const auto& [key, value] : window.items()) {
        if (!known.contains(key)) {
            fail(key, "unknown");
        }
    }
    std::string out;
    nlohmann::ordered_json other = nlohmann::ordered_json::object();
    // Walking the table instead of the input makes the order of the statements independent of the
    // order of keys in the configuration.
    for (const auto& field : kFields) {
        // A key set to null still counts as present here; whether null is allowed is decided by
        // its kind below.
        if (!window.contains(field.key)) {
            fail(field.key, "missing (an unset key is written as null)");
        }
        const auto& value = window.at(field.key);
        // For variable `w` and {"minWidth": 400} this gives "    w.min_width = ", and the integer
        // case completes it with "400;". The `other` kind has no member and ignores this text.
        const std::string target = "    " + variable + "." + std::string(field.member) + " = ";
        switch (field.kind) {
        case Kind::boolean:
            if (!value.is_boolean())
                fail(field.key, "must be true or false");
            out += target + (value.get<bool>() ? "true" : "false") + ";\n";
            break;
        case Kind::integer:
            // The test looks at how the number was stored, so 800 passes but 800.0, a
            // floating-point value, is refused.
            if (!value.is_number_integer())
                fail(field.key, "must be an integer");
            out += target + std::to_string(value.get<long long>()) + ";\n";
            break;
        case Kind::optional_integer:
            // With {"maxWidth": null} the case ends here and `out` is unchanged.
            if (value.is_null())
                break;
            if (!value.is_number_integer())
                fail(field.key, "must be an integer or null");
            out += target + std::to_string(value.get<long long>()) + ";\n";
            break;
        case Kind::text:
            if (!value.is_string())
                fail(field.key, "must be a string");
            out += target + cpp_string_literal(value.get<std::string>()) + ";\n";
            break;
        case Kind::optional_text:
            if (value.is_null())
                break;
            if (!value.is_string())
                fail(field.key, "must be a string or null");
            out += target + "std::string(" + cpp_string_literal(value.get<std::string>()) + ");\n";
            break;
        case Kind::optional_boolean:
            if (value.is_null())
                break;
            if (!value.is_boolean())
                fail(field.key, "must be true, false or null");
            out += target + (value.get<bool>() ? "true" : "false") + ";\n";
            break;
        case Kind::other:
            // The value is copied as it is, null included, so every `other` key appears in the
            // result, in table order because ordered_json keeps insertion order.
            other[std::string(field.key)] = value;
            break;
        }
    }
    // The -1 gives compact JSON on a single line, and the strict handler throws on invalid UTF-8
    // instead of replacing or dropping bytes. The JSON text is then quoted as a C++ literal.
    out += "    " + variable + ".other_settings = ordered_json::parse(" +
           cpp_string_literal(other.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict)) +
           ");\n";
    return out;
}

} // namespace vvgen
