/*
 * Registers the page's window commands and ties closing, actions and queries to the window that
 * sent the request: the label comes from the request, not from its arguments. Those handlers give
 * answer_on_main a lambda that calls WindowRef or the shared controls, while the list of windows
 * is answered directly. Registration stops at the first failure, and setup returns that error.
 */
#include "framework/window_service.hpp"

#include "framework/command.hpp"
#include "framework/plugin_call.hpp"

namespace vv::fw {

Status WindowService::setup(const AppHandle&, PluginCommands& commands) {
    // The action and query handlers capture this copy, so each shares ownership of the controls
    // and does not depend on the service object.
    auto controls = m_controls;
    auto add = [&](const std::string& command, PluginHandler handler) {
        return commands.add("plugin:window|" + command, std::move(handler));
    };
    // A close request of the calling window, seen by the window-event hooks like the frame's close button.
    auto added = add("close", [](CommandRequest& request) {
        const WindowRef window(request.app, request.webview_label);
        answer_on_main(request, [window]() -> Result<json> {
            if (auto closed = window.close(); !closed) {
                return std::move(closed).take_error();
            }
            return json(nullptr);
        });
    });
    const std::pair<const char*, WindowAction> actions[] = {
        {"minimize", WindowAction::minimize},
        {"toggle_maximize", WindowAction::toggle_maximize},
        {"internal_toggle_maximize", WindowAction::toggle_maximize},
        {"start_dragging", WindowAction::start_dragging},
    };
    for (const auto& [command, action] : actions) {
        if (!added) {
            return added;
        }
        // `action = action` makes a copy under the same name, since C++17 does not let a lambda
        // capture a structured binding directly.
        added = add(command, [controls, action = action](CommandRequest& request) {
            answer_on_main(request, [controls, action, label = request.webview_label]() -> Result<json> {
                if (auto done = controls->act(label, action); !done) {
                    return std::move(done).take_error();
                }
                return json(nullptr);
            });
        });
    }
    for (const auto query : kWindowQueries) {
        if (!added) {
            return added;
        }
        // Capturing `query` as a string_view is enough, because it points at a string literal in
        // kWindowQueries.
        added = add(std::string(query), [controls, query](CommandRequest& request) {
            // Arguments that are not JSON are replaced by an empty object, so monitor_from_point
            // then reports its missing point as an error.
            const auto* args = std::get_if<json>(&request.args);
            answer_on_main(request, [controls, query, label = request.webview_label,
                                     args = args ? *args : json::object()] {
                return controls->query(label, query, args);
            });
        });
    }
    if (!added) {
        return added;
    }
    return add("get_all_windows",
               [](CommandRequest& request) { request.responder.resolve(json(request.app.window_labels())); });
}

} // namespace vv::fw
