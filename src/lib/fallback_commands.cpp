// The command handler until the command guard and dispatcher land: sync_window_chrome alone.
#include "framework/command.hpp"
#include "lib/shell.hpp"

namespace vv::shell {

fw::CommandHandler shell_command_handler() {
    return [](fw::CommandRequest& request) {
        if (request.name != "sync_window_chrome") {
            return false;
        }
        request.responder.resolve(json(nullptr));
        return true;
    };
}

} // namespace vv::shell
