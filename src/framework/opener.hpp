#pragma once
// The external opener: hands http, https, mailto and tel URLs to the system's default handler, for the main
// window's navigation policy and for the page ("plugin:opener|open_url"). Revealing files is refused: the
// capability table gives the opener no paths. No GTK here.

#include "core/result.hpp"
#include "framework/service.hpp"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace vv::fw {

// The URL is parsed and its lower-cased scheme must be one of the four (http and https with a host); it
// reaches xdg-open as one argument, never through a shell.
bool is_openable_url(std::string_view url);

// How long xdg-open is given to report a failure. It fails at once when the handler it starts does (a browser
// that refuses to run); one still running after this has handed the URL on, and may run as long as the
// browser.
inline constexpr std::chrono::milliseconds kOpenerAnswerWait{2000};

// Blocks for up to `wait`: call it off the main thread. An exit other than 0 within the wait is the failure;
// a child still running then is reaped by the main loop once it ends.
Status open_with_system_within(const std::string& url, std::chrono::milliseconds wait);
Status open_with_system(const std::string& url);

class OpenerService : public Service {
public:
    using Opener = std::function<Status(const std::string& url)>;

    explicit OpenerService(Opener opener = open_with_system) : m_opener(std::move(opener)) {}

    std::string_view name() const override { return "opener"; }
    // Becomes the application's way out for external links (the main window's navigation policy) and offers
    // the page's commands. The opener may block, so both run it as a pool task.
    Status setup(const AppHandle& app, PluginCommands& commands) override;

private:
    Opener m_opener;
};

} // namespace vv::fw
