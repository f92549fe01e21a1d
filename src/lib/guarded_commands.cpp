// The command handler: the guard in front of the dispatcher, with the services the command bodies use.
#include "framework/app_core.hpp"
#include "framework/command.hpp"
#include "framework/dialog_service.hpp"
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
            // The project picker's folder dialog, built on the main thread while the pool thread waits.
            shared->services->folder_dialog =
                [app = request.app](
                    const code::FolderDialogRequest& asked) -> Result<std::optional<std::filesystem::path>> {
                auto* dialogs = app.service<fw::DialogService>();
                if (!dialogs) {
                    return error(commands::kNoFolderDialogText);
                }
                return dialogs->pick_folder(app, asked.title, asked.parent_label, asked.start_folder);
            };
        });
        return commands::invoke_guard(request, *shared->services);
    };
}

} // namespace vv::shell
