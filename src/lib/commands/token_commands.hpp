#pragma once
// token_get, token_set and token_clear as the dispatcher runs them: the arguments, then the legacy file's
// path (a failure there rejects), then the body over the credential store.

#include "lib/commands/command_table.hpp"

namespace vv::commands {

Reply run_token_get(CommandCall& call);
Reply run_token_set(CommandCall& call);
Reply run_token_clear(CommandCall& call);

} // namespace vv::commands
