#include "framework/process_service.hpp"

#include "framework/app_core.hpp"
#include "framework/command.hpp"
#include "framework/plugin_call.hpp"

#include <memory>
#include <unistd.h>

namespace vv::fw {

Status ProcessService::setup(const AppHandle&, PluginCommands& commands) {
    auto added = commands.add("plugin:process|exit", [](CommandRequest& request) {
        PluginArgs args(request);
        const json* code = args.find("code");
        if (code && !code->is_number_integer()) {
            request.responder.reject(args.invalid("code", "expected an integer").message);
            return;
        }
        request.responder.resolve(json(nullptr));
        request.app.exit(code ? code->get<int>() : 0);
    });
    if (!added) {
        return added;
    }
    return commands.add("plugin:process|restart", [](CommandRequest& request) {
        const auto& executable = request.app.core().executable;
        if (executable.empty() || ::access(executable.c_str(), X_OK) != 0) {
            request.responder.reject(std::string(kRestartFailedText) + ": the program's executable is gone");
            return;
        }
        // The call stays open: a successful restart replaces the process, and the main thread reaches the job
        // behind the restart only when the new program did not start.
        auto responder = std::make_shared<Responder>(std::move(request.responder));
        request.app.restart();
        if (auto posted = request.app.post_to_main([responder] { responder->reject(kRestartFailedText); });
            !posted) {
            responder->reject(posted.error());
        }
    });
}

} // namespace vv::fw
