#pragma once
// The shell's way from process start to the event loop. The executable runs it around the generated context
// and its embedded assets; the shell's own tests run it around fixtures.

#include "context/app_context.hpp"
#include "framework/asset_protocol.hpp"
#include "framework/call_router.hpp"
#include "framework/opener.hpp"

#include <functional>

namespace vv::shell {

struct ShellParts {
    // Runs once, on the 8 MiB start-up thread.
    std::function<AppContext()> build_context;
    // The app scheme's answers, made from the finished context.
    std::function<fw::AssetProtocol(const AppContext&)> asset_protocol;
    fw::CommandHandler command_handler;
    fw::OpenerService::Opener opener = fw::open_with_system;
};

// Registers the services, the managed state, the command handler and the hooks in their order, builds the
// context on the start-up thread, builds the application and runs its event loop. Never returns: the process
// exits with the loop's exit code, or with 101 on a start-up failure.
[[noreturn]] void run_shell(ShellParts parts);

// The program's entry after the run time's start-up (needs the generated context).
[[noreturn]] void run();

// The shell's command handler: the command guard and dispatcher.
fw::CommandHandler shell_command_handler();

} // namespace vv::shell
