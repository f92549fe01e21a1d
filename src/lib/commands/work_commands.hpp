#pragma once
// The six task-browser commands as the dispatcher runs them: the arguments in the documented order, then the
// body over the registered WorkState and its task host, with the calling window's label.

#include "lib/commands/command_table.hpp"

namespace vv::commands {

// The answer while no task host is installed (a program built without task windows).
inline constexpr const char* kNoTaskBrowserText = "O browser de tarefas não está disponível.";

Reply run_work_start(CommandCall& call);
Reply run_work_stop(CommandCall& call);
Reply run_work_observe(CommandCall& call);
Reply run_work_navigate(CommandCall& call);
Reply run_work_prepare(CommandCall& call);
Reply run_work_decide(CommandCall& call);

} // namespace vv::commands
