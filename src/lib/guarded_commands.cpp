// The command handler: the guard in front of the dispatcher, with the services the command bodies use.
#include "framework/app_core.hpp"
#include "framework/command.hpp"
#include "lib/commands/invoke.hpp"
#include "lib/shell.hpp"
#include "token/system_token_store.hpp"

#include <memory>
#include <mutex>
#include <optional>

namespace vv::shell {
namespace {

struct Services {
    std::once_flag made;
    token::SystemTokenStore token_store;
    std::optional<commands::CommandServices> services;
};

} // namespace

fw::CommandHandler shell_command_handler() {
    auto shared = std::make_shared<Services>();
    return [shared](fw::CommandRequest& request) {
        // The pool and the managed state are the application's, which lives as long as the process.
        std::call_once(shared->made, [&] {
            fw::AppCore& core = request.app.core();
            shared->services.emplace(commands::CommandServices{core.pool, core.states, shared->token_store});
        });
        return commands::invoke_guard(request, *shared->services);
    };
}

} // namespace vv::shell
