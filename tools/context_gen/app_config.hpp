#pragma once
#include "service_url.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vvgen {

// config/app.json with the build-time values put in: the service origin into the policy, the service URL and
// the updater key into the service settings.
struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    nlohmann::ordered_json package;
    nlohmann::ordered_json windows;
    std::string csp;
    std::string dev_csp;
    std::string dev_url;
    std::string frontend_dist;
    std::vector<std::string> bundle_icons;
    std::filesystem::path window_icon;
    nlohmann::ordered_json plugins;
};

AppConfig load_app_config(const std::filesystem::path& config_dir, const ServiceUrl& service,
                          const std::string& updater_pubkey);

// Directive name, a blank and its sources separated by blanks; directives joined by "; ", none after the
// last.
std::string csp_text(const nlohmann::ordered_json& directives);

// Reads a JSON file; throws naming the file on a syntax error.
nlohmann::ordered_json read_json_file(const std::filesystem::path& path);

} // namespace vvgen
