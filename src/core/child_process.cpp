/*
 * Turns a ChildRequest into posix_spawn file actions and attributes, starts the program and hands
 * back its pid with the read ends of the pipes asked for. The child carries out the file actions
 * in the order they were added: streams first, then the folder, then the closing of other
 * descriptors. The caller must pass the pid to wait_child, which also reaps the process.
 * environment_with builds a list in the form ChildRequest::env takes.
 */
#include "core/child_process.hpp"

#include "core/os_error.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vv {
namespace {

// Ties the two spawn objects to a scope, so each early return in start_child destroys them.
// Copying is off because a copy would destroy them twice.
class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
};

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Result<Pipe> make_pipe() {
    int fds[2];
    // Close-on-exec, or a child started meanwhile by another thread would hold our write end and keep the
    // reader from ever seeing the end of the stream.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return error(os_error_text(errno));
    }
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Builds the null-terminated array that exec expects. The pointers lead into the given strings,
// which must outlive the array and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// Without a '=' the whole entry counts as the name.
std::string name_of(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

} // namespace

Result<StartedChild> start_child(const ChildRequest& request) {
    if (request.argv.empty() || request.in == ChildStream::Pipe) {
        return error(os_error_text(EINVAL));
    }
    SpawnSetup setup;
    if (request.in == ChildStream::Null) {
        ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    std::optional<Pipe> out_pipe;
    std::optional<Pipe> err_pipe;
    const std::pair<ChildStream, int> streams[] = {{request.out, STDOUT_FILENO},
                                                   {request.err, STDERR_FILENO}};
    for (const auto& [stream, target] : streams) {
        if (stream == ChildStream::Null) {
            ::posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", O_WRONLY, 0);
        } else if (stream == ChildStream::Pipe) {
            auto pipe = make_pipe();
            if (!pipe) {
                return std::move(pipe).take_error();
            }
            ::posix_spawn_file_actions_adddup2(&setup.actions, pipe->write.get(), target);
            (target == STDOUT_FILENO ? out_pipe : err_pipe) = std::move(*pipe);
        }
    }
    // The child changes folder before it runs the program, so a relative path in argv[0] is
    // resolved against the new folder.
    if (request.working_dir) {
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, request.working_dir->c_str());
    }
    // The closing must be added after the dup2 actions: done earlier, it would close the pipe ends
    // before they were copied onto 1 and 2. The signal sets and the new session take effect only
    // through the flags set at the end.
    if (request.own_session) {
        ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
        // An ignored SIGPIPE or a blocked signal of ours must not reach the child: `yes | head` relies on
        // SIGPIPE.
        sigset_t defaults;
        ::sigfillset(&defaults);
        ::sigdelset(&defaults, SIGKILL);
        ::sigdelset(&defaults, SIGSTOP);
        sigset_t no_mask;
        ::sigemptyset(&no_mask);
        ::posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
        ::posix_spawnattr_setsigmask(&setup.attributes, &no_mask);
        ::posix_spawnattr_setflags(&setup.attributes,
                                   POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }

    // posix_spawn wants char* without const, so it gets pointers into local copies that live until
    // the call returns.
    std::vector<std::string> args = request.argv;
    std::vector<char*> argv = pointers(args);
    std::vector<std::string> env_copy = request.env.value_or(std::vector<std::string>{});
    std::vector<char*> envp = pointers(env_copy);
    // A missing list means our own environment, whereas a list that is present but empty starts
    // the child with no variables.
    char* const* env = request.env ? envp.data() : environ;
    StartedChild child;
    const int rc =
        request.search_path
            ? ::posix_spawnp(&child.pid, argv[0], &setup.actions, &setup.attributes, argv.data(), env)
            : ::posix_spawn(&child.pid, argv[0], &setup.actions, &setup.attributes, argv.data(), env);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        return error(os_error_text(rc));
    }
    // Only the read end moves out. Our write end closes with out_pipe on return; if it stayed
    // open, the reader would never reach the end of the stream.
    if (out_pipe) {
        child.out = std::move(out_pipe->read);
    }
    if (err_pipe) {
        child.err = std::move(err_pipe->read);
    }
    return child;
}

// The result is the raw wait status, to be read with WIFEXITED and its relatives: exit code 3
// arrives as 768. A successful wait reaps the child, so it can't be repeated for the same pid.
Result<int> wait_child(pid_t pid) {
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) == pid) {
            return status;
        }
        if (errno != EINTR) {
            return error(os_error_text(errno));
        }
    }
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes,
                                          const std::vector<std::string>& removed) {
    // Changed names are dropped from the inherited entries too, so the appended change is the only
    // one left. With A=1 and B=2 inherited, changing A=5 and removing B gives just A=5. A name in
    // both lists keeps its change.
    std::vector<std::string> names = removed;
    for (const std::string& change : changes) {
        names.push_back(name_of(change));
    }
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        if (std::find(names.begin(), names.end(), name_of(*entry)) == names.end()) {
            env.emplace_back(*entry);
        }
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

} // namespace vv
