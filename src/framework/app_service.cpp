/*
 * Registers the "plugin:app|" commands and answers them. The identity queries share one table
 * whose functions compute JSON from the application context and resolve in place. The theme
 * command instead checks its argument first and then hands the change to the main thread through
 * answer_on_main, since the setter must run there.
 */
#include "framework/app_service.hpp"

#include "framework/command.hpp"
#include "framework/plugin_call.hpp"

namespace vv::fw {

Status AppService::setup(const AppHandle&, PluginCommands& commands) {
    using Answer = std::function<json(const AppContext&)>;
    const std::pair<const char*, Answer> queries[] = {
        {"name",
         [](const AppContext& c) {
             return json(c.package.name);
         }},
        {"version",
         [](const AppContext& c) {
             return json(c.version_text);
         }},
        {"identifier",
         [](const AppContext& c) {
             return json(c.identifier);
         }},
        {"framework_version",
         [](const AppContext&) {
             return json(kFrameworkVersion);
         }},
        // Installed from a plain executable, not from a bundle format.
        {"bundle_type",
         [](const AppContext&) {
             return json(nullptr);
         }},
        {"supports_multiple_windows",
         [](const AppContext&) {
             return json(true);
         }},
        // The application raises no app-level events on this system; listening is accepted and inert.
        {"register_listener",
         [](const AppContext&) {
             return json(nullptr);
         }},
        {"remove_listener",
         [](const AppContext&) {
             return json(nullptr);
         }},
    };
    // Each handler copies its answer function out of the table, which is gone when setup returns.
    // The first command that cannot be added ends setup with that error.
    for (const auto& [command, answer] : queries) {
        auto added =
            commands.add(std::string("plugin:app|") + command, [answer = answer](CommandRequest& request) {
                request.responder.resolve(answer(request.app.context()));
            });
        if (!added) {
            return added;
        }
    }
    // The handler captures this, so the service has to live as long as the command can be called.
    return commands.add("plugin:app|set_app_theme", [this](CommandRequest& r) { set_app_theme(r); });
}

void AppService::set_app_theme(CommandRequest& request) {
    PluginArgs args(request);
    auto theme = args.optional_string("theme");
    if (!theme) {
        request.responder.reject(theme.error());
        return;
    }
    // Stays empty when the page sends no theme, which asks the setter for the start-up value. Thus
    // "dark" gives AppTheme::dark, a missing theme gives none, and "blue" is rejected below.
    std::optional<AppTheme> wanted;
    if (*theme == "light") {
        wanted = AppTheme::light;
    } else if (*theme == "dark") {
        wanted = AppTheme::dark;
    } else if (theme->has_value()) {
        request.responder.reject(
            args.invalid("theme", "unknown variant `" + **theme + "`, expected `light` or `dark`").message);
        return;
    }
    if (!m_theme) {
        request.responder.reject("the application theme cannot be set on this system");
        return;
    }
    // The setter is copied into the job, so the job does not reach back into this service.
    answer_on_main(request, [setter = m_theme, wanted]() -> Result<json> {
        if (auto set = setter(wanted); !set) {
            return std::move(set).take_error();
        }
        return json(nullptr);
    });
}

} // namespace vv::fw
