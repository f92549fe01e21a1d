#pragma once
// Starting a child process: its program, arguments, environment, folder and standard streams in one request,
// answered with its process id and the read ends of the streams it writes to us.

#include "core/result.hpp"
#include "core/unique_fd.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vv {

enum class ChildStream {
    Inherit, // shares ours
    Null,    // /dev/null
    Pipe,    // a pipe whose other end the answer holds
};

struct ChildRequest {
    // argv[0] is the program: a path, or a name looked up on PATH when `search_path` is set.
    std::vector<std::string> argv;
    bool search_path = false;
    // "NAME=value" entries; none: this process's own environment.
    std::optional<std::vector<std::string>> env;
    std::optional<std::filesystem::path> working_dir;
    // Inherit or Null (a pipe into the child is not offered).
    ChildStream in = ChildStream::Inherit;
    ChildStream out = ChildStream::Inherit;
    ChildStream err = ChildStream::Inherit;
    // The child leads a session and process group of its own, starts with default signal dispositions and no
    // blocked signals (ours must not leak into it), and gets no descriptor above standard error.
    bool own_session = false;
};

struct StartedChild {
    pid_t pid = -1;
    UniqueFd out; // when `out` was Pipe
    UniqueFd err; // when `err` was Pipe
};

// Errors are os_error_text of why the process could not be started.
Result<StartedChild> start_child(const ChildRequest& request);

// Waits for the child to end, through interruptions; the wait status, or os_error_text when it cannot be
// waited for.
Result<int> wait_child(pid_t pid);

// This process's environment with `changes` ("NAME=value") replacing or adding entries and `removed` names
// gone.
std::vector<std::string> environment_with(const std::vector<std::string>& changes,
                                          const std::vector<std::string>& removed = {});

} // namespace vv
