#pragma once
// The command handler the framework calls for every page call of the program's own commands.
//
// invoke_guard refuses every call from a task-browser window ("work-" label) whatever the command; every
// other call goes to invoke_dispatcher, which matches the name, reads the arguments, runs the command in
// place or as a task, and settles the call with the value or the error sentence. Both answer the handled
// flag: false only for an unknown name, whose request they leave unsettled so that the framework answers it
// ("Command <name> not found").

#include "framework/command.hpp"
#include "lib/commands/command_services.hpp"

#include <string_view>

namespace vv::commands {

inline constexpr std::string_view kTaskWindowRefusalText = "VornWork browser has no app command access";

bool invoke_guard(fw::CommandRequest& request, const CommandServices& services);
bool invoke_dispatcher(fw::CommandRequest& request, const CommandServices& services);

} // namespace vv::commands
