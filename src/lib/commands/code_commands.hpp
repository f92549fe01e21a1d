#pragma once
// The ten Vorn Code commands as the dispatcher runs them: the supplied values (CodeState, the calling window,
// the folder picker), then the JSON arguments in the table's order, then the body. The first argument that
// fails rejects the call and the body does not run.

#include "lib/commands/command_table.hpp"

namespace vv::commands {

Reply run_code_list_dir(CommandCall& call);
Reply run_code_read_file(CommandCall& call);
Reply run_code_write_file(CommandCall& call);
Reply run_code_run_command(CommandCall& call);
Reply run_code_cancel_command(CommandCall& call);
Reply run_code_environment(CommandCall& call);
Reply run_code_computer_info(CommandCall& call);
Reply run_code_pick_project(CommandCall& call);
Reply run_code_forget_project(CommandCall& call);
Reply run_code_project_approved(CommandCall& call);

} // namespace vv::commands
