#pragma once
// The twenty native commands: their names, where each runs, and the runner that reads its arguments and calls
// its body. A command whose body has not been wired yet has no runner and is answered as an unknown name.

#include "core/json.hpp"
#include "core/result.hpp"
#include "framework/command.hpp"
#include "lib/commands/arg_reader.hpp"
#include "lib/commands/command_services.hpp"

#include <string_view>

namespace vv::commands {

// What a runner answers: the result (JSON null for "no value") or the body's sentence.
using Reply = Result<ordered_json>;

struct CommandCall {
    std::string_view name;
    ArgReader args;
    const fw::CommandRequest& request;
    const CommandServices& services;
};

enum class Runs {
    in_place, // on the thread that delivers the call, before the dispatcher returns
    task,     // as one task on the pool
};

struct CommandEntry {
    std::string_view name;
    Runs runs;
    Reply (*run)(CommandCall& call); // nullptr until the body is wired
};

// The command with exactly this name, or nullptr. One length test and at most three comparisons; no
// allocation.
const CommandEntry* find_command(std::string_view name);

} // namespace vv::commands
