#pragma once
// The deep-link service: the app's custom URL schemes (the sign-in callback), the link the program was
// started with, and the links a second start hands over. No GTK here.

#include "context/app_context.hpp"
#include "framework/service.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::fw {

inline constexpr const char* kDeepLinkEvent = "deep-link://new-url";

// The configured schemes (plugins "deep-link" -> "desktop" -> "schemes"), lower-cased.
std::vector<std::string> deep_link_schemes(const AppContext& context);

// A well-formed URL whose scheme is one of `schemes`.
bool is_deep_link_url(std::string_view text, const std::vector<std::string>& schemes);

// The one rule for a command line: exactly the program and one URL of a configured scheme.
std::optional<std::string> deep_link_in_arguments(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& schemes);

class DeepLinkService : public Service {
public:
    std::string_view name() const override { return "deep-link"; }
    // The current link becomes the one this process was started with, if any; offers
    // "plugin:deep-link|get_current".
    Status setup(const AppHandle& app, PluginCommands& commands) override;

    // A second start's arguments: with exactly one URL of a configured scheme it becomes the current link and
    // is emitted as kDeepLinkEvent with [url]; anything else does nothing.
    void handle_cli_arguments(const AppHandle& app, const std::vector<std::string>& argv);

    // The current links, or none.
    std::optional<std::vector<std::string>> get_current() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_schemes;
    std::optional<std::vector<std::string>> m_current;
};

} // namespace vv::fw
