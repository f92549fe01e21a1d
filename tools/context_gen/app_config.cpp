/*
 * Turns app.json into a checked AppConfig. load_app_config reads the raw JSON, substitutes the
 * build-time values through the whole tree and only then checks and copies the fields, so the
 * checks see the final strings. Two policy texts come from one directive list: the release text
 * directly, the development text after with_dev_additions has extended a copy. A missing required
 * member or a failed check ends in an exception, so a caller gets a complete AppConfig or none.
 */
#include "app_config.hpp"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace vvgen {
namespace {

using ordered_json = nlohmann::ordered_json;

// Returns a reference into `object`, not a copy, so the object must outlive the result. `where`
// only gives the error message its context.
const ordered_json& member(const ordered_json& object, const char* key, const char* where) {
    if (!object.is_object() || !object.contains(key)) {
        throw std::runtime_error(std::string(where) + ": missing '" + key + "'");
    }
    return object.at(key);
}

std::string text_member(const ordered_json& object, const char* key, const char* where) {
    const auto& value = member(object, key, where);
    if (!value.is_string()) {
        throw std::runtime_error(std::string(where) + ": '" + key + "' must be a string");
    }
    return value.get<std::string>();
}

// The search resumes behind the inserted value, so a value that contains its own token is not
// expanded again and the loop ends. The token must not be empty, since find would then match at
// every position.
std::string replace_all(std::string text, const std::string& token, const std::string& value) {
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

// Puts the build-time values into every string of a JSON value.
ordered_json substitute(const ordered_json& value, const ServiceUrl& service, const std::string& pubkey) {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        text = replace_all(std::move(text), "$SERVICE_ORIGIN", service.origin);
        text = replace_all(std::move(text), "$SERVICE_URL", service.base);
        text = replace_all(std::move(text), "$UPDATER_PUBKEY", pubkey);
        return text;
    }
    if (value.is_array() || value.is_object()) {
        // Starting from a copy keeps the member names and their order; only the child values are
        // replaced, so a token in a member name stays as it is.
        ordered_json out = value;
        for (auto& [key, child] : out.items()) {
            child = substitute(child, service, pubkey);
        }
        return out;
    }
    return value;
}

// csp_text and with_dev_additions index and convert the directives without looking, so this has to
// run before them.
void check_directives(const ordered_json& directives) {
    if (!directives.is_array() || directives.empty()) {
        throw std::runtime_error("app.security.csp must be a list of [directive, [sources]]");
    }
    for (const auto& directive : directives) {
        if (!directive.is_array() || directive.size() != 2 || !directive[0].is_string() ||
            !directive[1].is_array()) {
            throw std::runtime_error("app.security.csp must be a list of [directive, [sources]]");
        }
        for (const auto& source : directive[1]) {
            // In the joined policy text a blank would split the source in two, a semicolon would
            // end the directive and a comma would start another policy.
            if (!source.is_string() || source.get<std::string>().find_first_of(" ;,") != std::string::npos) {
                throw std::runtime_error("a policy source must be one word: " + source.dump());
            }
        }
    }
}

// The development policy: the release one with each addition placed just before the service origin of its
// directive (or at its end when the directive names no service origin).
ordered_json with_dev_additions(ordered_json directives, const ordered_json& additions,
                                const std::string& origin) {
    for (auto& directive : directives) {
        const auto name = directive[0].get<std::string>();
        if (!additions.contains(name)) {
            continue;
        }
        auto& sources = directive[1];
        // With sources ['self', origin] and additions [a, b], `at` moves to origin and the result
        // is ['self', a, b, origin].
        auto at = sources.end();
        for (auto it = sources.begin(); it != sources.end(); ++it) {
            if (*it == origin) {
                at = it;
                break;
            }
        }
        for (const auto& extra : additions.at(name)) {
            // insert may invalidate the old iterators; stepping past the element it returns keeps
            // `at` valid and the additions in their listed order.
            at = std::next(sources.insert(at, extra));
        }
    }
    return directives;
}

} // namespace

ordered_json read_json_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    try {
        return ordered_json::parse(in);
    } catch (const ordered_json::parse_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// A non-empty `out` marks that a directive came before. [["img-src", ["'self'", "data:"]],
// ["object-src", ["'none'"]]] becomes "img-src 'self' data:; object-src 'none'".
std::string csp_text(const ordered_json& directives) {
    std::string out;
    for (const auto& directive : directives) {
        if (!out.empty()) {
            out += "; ";
        }
        out += directive[0].get<std::string>();
        for (const auto& source : directive[1]) {
            out += ' ';
            out += source.get<std::string>();
        }
    }
    return out;
}

AppConfig load_app_config(const std::filesystem::path& config_dir, const ServiceUrl& service,
                          const std::string& updater_pubkey) {
    const auto raw = read_json_file(config_dir / "app.json");
    const auto app = substitute(raw, service, updater_pubkey);
    AppConfig config;
    config.product_name = text_member(app, "productName", "app.json");
    config.version = text_member(app, "version", "app.json");
    // Leading zeros and suffixes are refused: 1.10.0 passes, 1.02.0 and 1.2.3-beta do not.
    if (!std::regex_match(config.version,
                          std::regex(R"(^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)$)"))) {
        throw std::runtime_error("app.json: version must be MAJOR.MINOR.PATCH, got " + config.version);
    }
    config.identifier = text_member(app, "identifier", "app.json");
    config.package = member(app, "package", "app.json");
    if (text_member(config.package, "version", "package") != config.version) {
        throw std::runtime_error("app.json: the package version differs from the application version");
    }
    // The returned text is dropped; the call is made for its exception when a member is missing or
    // not a string.
    for (const char* key : {"name", "description", "packageName"}) {
        text_member(config.package, key, "package");
    }
    if (!member(config.package, "authors", "package").is_array()) {
        throw std::runtime_error("package: 'authors' must be a list");
    }

    const auto& build = member(app, "build", "app.json");
    config.frontend_dist = text_member(build, "frontendDist", "build");
    config.dev_url = text_member(build, "devUrl", "build");
    // Port and closing slash are both required, so a URL that ends after the port is refused.
    if (!std::regex_match(config.dev_url, std::regex(R"(^http://(localhost|127\.0\.0\.1):[0-9]+/$)"))) {
        throw std::runtime_error("build.devUrl must be a loopback http URL, got " + config.dev_url);
    }

    const auto& section = member(app, "app", "app.json");
    config.windows = member(section, "windows", "app");
    if (!config.windows.is_array() || config.windows.empty()) {
        throw std::runtime_error("app.windows must list at least one window");
    }
    const auto& security = member(section, "security", "app");
    const auto& directives = member(security, "csp", "app.security");
    check_directives(directives);
    config.csp = csp_text(directives);
    // service.origin is the same string that replaced $SERVICE_ORIGIN in the directives, which is
    // how the insertion point is found.
    config.dev_csp = csp_text(
        with_dev_additions(directives, member(security, "devCspAdditions", "app.security"), service.origin));

    const auto& bundle = member(app, "bundle", "app.json");
    for (const auto& icon : member(bundle, "icon", "bundle")) {
        // The icon path is kept relative to config_dir, while the file test uses the joined path;
        // window_icon below is stored already joined.
        const auto path = icon.get<std::string>();
        if (!std::filesystem::is_regular_file(config_dir / path)) {
            throw std::runtime_error("bundle icon missing: " + (config_dir / path).string());
        }
        config.bundle_icons.push_back(path);
    }
    config.window_icon = config_dir / text_member(bundle, "windowIcon", "bundle");

    config.plugins = member(app, "plugins", "app.json");
    if (!config.plugins.is_object()) {
        throw std::runtime_error("app.json: plugins must be an object");
    }
    return config;
}

} // namespace vvgen
