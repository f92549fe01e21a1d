/*
 * Recognises links of the configured schemes on a command line and remembers the latest one. setup
 * reads the schemes and the process's own arguments, and handle_cli_arguments later applies the
 * same rule to a second start. The mutex guards both the schemes and the current link, because the
 * page's query and a second start may touch them from different threads.
 */
#include "framework/deep_link.hpp"

#include "framework/app_handle.hpp"
#include "framework/command.hpp"
#include "framework/uri.hpp"

#include <algorithm>
#include <cctype>

namespace vv::fw {

std::vector<std::string> deep_link_schemes(const AppContext& context) {
    std::vector<std::string> schemes;
    const auto& plugins = context.plugins;
    if (!plugins.is_object() || !plugins.contains("deep-link")) {
        return schemes;
    }
    const auto& desktop = plugins["deep-link"].value("desktop", ordered_json::object());
    const auto list =
        desktop.is_object() ? desktop.value("schemes", ordered_json::array()) : ordered_json::array();
    if (!list.is_array()) {
        return schemes;
    }
    for (const auto& scheme : list) {
        if (scheme.is_string()) {
            std::string lower = scheme.get<std::string>();
            // is_deep_link_url compares schemes exactly, so the list has to hold one letter case.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            schemes.push_back(std::move(lower));
        }
    }
    return schemes;
}

bool is_deep_link_url(std::string_view text, const std::vector<std::string>& schemes) {
    const auto scheme = uri_scheme(text);
    return scheme && std::find(schemes.begin(), schemes.end(), *scheme) != schemes.end();
}

std::optional<std::string> deep_link_in_arguments(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& schemes) {
    if (argv.size() != 2 || !is_deep_link_url(argv[1], schemes)) {
        return std::nullopt;
    }
    return argv[1];
}

// Until this has run the scheme list is empty and handle_cli_arguments ignores whatever it gets.
// The registered command captures this, so the service must outlive the command table.
Status DeepLinkService::setup(const AppHandle& app, PluginCommands& commands) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_schemes = deep_link_schemes(app.context());
        if (auto link = deep_link_in_arguments(app.arguments(), m_schemes)) {
            m_current = std::vector<std::string>{*link};
        }
    }
    return commands.add("plugin:deep-link|get_current", [this](CommandRequest& request) {
        const auto current = get_current();
        request.responder.resolve(current ? json(*current) : json(nullptr));
    });
}

void DeepLinkService::handle_cli_arguments(const AppHandle& app, const std::vector<std::string>& argv) {
    std::string link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = deep_link_in_arguments(argv, m_schemes);
        if (!found) {
            return;
        }
        link = std::move(*found);
        m_current = std::vector<std::string>{link};
    }
    // Emitted after the lock is released: m_mutex is not recursive, so a receiver that called
    // get_current on this thread would otherwise block itself.
    app.emit(kDeepLinkEvent, json::array({link}));
}

std::optional<std::vector<std::string>> DeepLinkService::get_current() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

} // namespace vv::fw
