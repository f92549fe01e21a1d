/*
 * Runs a command line through bash in an approved project folder and returns its exit code and the
 * end of both output streams. code_run_command checks the folder and the text, finds bash,
 * registers a cancel flag and hands over to run_blocking. There the calling thread polls the
 * child, the flag and the deadline, while two detached threads drain the pipes into a Capture
 * each. code_cancel_command shares only the flag with a run, through the runs table, so it may
 * come before the run. The output is collected only once the child has ended or been killed.
 */
#include "code/command_runner.hpp"

#include "code/code_commands.hpp"
#include "code/confinement.hpp"
#include "code/output_tail.hpp"
#include "core/child_process.hpp"
#include "core/os_error.hpp"
#include "core/unique_fd.hpp"
#include "core/utf8.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vv::code {
namespace fs = std::filesystem;

ordered_json CommandOutput::to_json() const {
    ordered_json value;
    value["code"] = code;
    value["stdout"] = out;
    value["stderr"] = err;
    value["timedOut"] = timed_out;
    value["cancelled"] = cancelled;
    return value;
}

Result<fs::path> find_bash() {
    const char* path = std::getenv("PATH");
    if (!path) {
        return error(kMissingBashText);
    }
    std::string_view entries = path;
    for (;;) {
        // find gives npos on the last entry, so the minimum turns it into the end of the text.
        // With "/usr/bin:/bin", end is 8 on the first pass and 4 on the second, which equals the
        // remaining size and ends the search.
        const std::size_t end = std::min(entries.find(':'), entries.size());
        const std::string_view entry = entries.substr(0, end);
        if (!entry.empty() && entry.front() == '/') {
            const std::string candidate = std::string(entry) + "/bash";
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::faccessat(AT_FDCWD, candidate.c_str(), X_OK, AT_EACCESS) == 0) {
                return fs::path(candidate);
            }
        }
        if (end == entries.size()) {
            return error(kMissingBashText);
        }
        entries.remove_prefix(end + 1);
    }
}

CancelFlag run_flag(RunsMember& runs, const std::optional<std::string>& run_id) {
    if (!run_id) {
        return std::make_shared<std::atomic<bool>>(false);
    }
    auto guard = runs.lock_ignoring_poison();
    // A missing id gets a null pointer here and a fresh flag below. Whichever of the run and its
    // cancel comes first creates the entry, and the other then finds the same flag.
    CancelFlag& flag = (*guard)[*run_id];
    if (!flag) {
        flag = std::make_shared<std::atomic<bool>>(false);
    }
    return flag;
}

// Drops only the table's reference: a run that still holds the shared flag can go on reading it.
void remove_run(RunsMember& runs, const std::optional<std::string>& run_id) {
    if (run_id) {
        auto guard = runs.lock_ignoring_poison();
        guard->erase(*run_id);
    }
}

std::chrono::milliseconds clamp_timeout(std::optional<std::uint64_t> timeout_ms) {
    // For example, 500 becomes 1000 and 700000 becomes 600000. The bounds also keep the value
    // small enough for the signed cast below.
    const std::uint64_t ms =
        timeout_ms ? std::clamp(*timeout_ms, kMinTimeoutMs, kMaxTimeoutMs) : kDefaultTimeoutMs;
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(ms));
}

namespace {

// One output stream: its reader thread fills the tail, the runner reads it once at the end.
struct Capture {
    std::mutex mutex;
    std::condition_variable finished_changed;
    bool finished = false;
    OutputTail tail{kKeptBytes};
};

// Takes ownership of `fd` and runs until end of file or a read error. The capture is shared
// because this detached thread may outlive the run that started it.
void pump_output_pipe(int fd, const std::shared_ptr<Capture>& capture) {
    UniqueFd pipe(fd);
    std::array<char, kReadBlock> block;
    for (;;) {
        const ssize_t n = ::read(pipe.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        std::lock_guard<std::mutex> lock(capture->mutex);
        try {
            capture->tail.append(std::string_view(block.data(), static_cast<std::size_t>(n)));
        } catch (const std::bad_alloc&) {
            // Keep draining: a reader that stops would block the command on a full pipe.
        }
    }
    pipe.reset();
    {
        // Set under the mutex so that join_output cannot miss the change between testing
        // `finished` and going to sleep.
        std::lock_guard<std::mutex> lock(capture->mutex);
        capture->finished = true;
    }
    capture->finished_changed.notify_all();
}

// A background job that inherited the pipe may keep it open: wait a bounded time, then take what is there.
std::string join_output(Capture& capture) {
    // The lock is held again after the wait, finished or not, so a reader that is still running
    // cannot change the tail while it is copied.
    std::unique_lock<std::mutex> lock(capture.mutex);
    capture.finished_changed.wait_for(lock, kReaderWait, [&] { return capture.finished; });
    return lossy_utf8(capture.tail.contents());
}

Status start_reader(UniqueFd& fd, const std::shared_ptr<Capture>& capture) {
    try {
        std::thread reader(pump_output_pipe, fd.get(), capture);
        // Released only after the thread exists: if its constructor throws, the caller's UniqueFd
        // still owns the descriptor and closes it. From here on the reader closes it.
        fd.release();
        reader.detach();
    } catch (const std::system_error& e) {
        return error(e.what());
    }
    return ok();
}

// The child leads its own session, so its process group holds every job it started that did not leave it.
void kill_tree(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
}

// bash's convention for a death by signal, except that our own forced end counts as exit code 1.
int exit_code(int status, bool killed) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        // A command killed by someone else's SIGKILL (9) gives 137, while one killed by the
        // time-out or a cancel gives 1.
        return killed ? 1 : 128 + WTERMSIG(status);
    }
    return -1;
}

} // namespace

Result<CommandOutput> run_blocking(const fs::path& bash, const fs::path& root, const std::string& command,
                                   std::chrono::milliseconds timeout, const CancelFlag& flag) {
    CommandOutput output;
    // Catches a cancel that arrived before the run: no process is started and the code stays -1.
    if (flag->load()) {
        output.cancelled = true;
        return output;
    }
    ChildRequest request;
    request.argv = {bash.native(), "-lc", command};
    // The canonical root, not its display form: on POSIX the two differ only where the name is not UTF-8, and
    // then the display form would name another folder.
    request.working_dir = root;
    request.in = ChildStream::Null;
    request.out = ChildStream::Pipe;
    request.err = ChildStream::Pipe;
    request.own_session = true;
    auto started = start_child(request);
    if (!started) {
        return std::move(started).take_error();
    }
    const pid_t pid = started->pid;

    auto out_capture = std::make_shared<Capture>();
    auto err_capture = std::make_shared<Capture>();
    Status readers = start_reader(started->out, out_capture);
    if (readers) {
        readers = start_reader(started->err, err_capture);
    }
    int status = 0;
    // The child is already running, so it has to be killed and reaped before the error is
    // returned. A first reader that did start keeps its own reference to its capture.
    if (!readers) {
        kill_tree(pid);
        static_cast<void>(wait_child(pid));
        return std::move(readers).take_error();
    }

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool have_status = false;
    bool killed = false;
    for (;;) {
        // WNOHANG makes this a poll, so the same loop can watch the flag and the deadline. The
        // child's end is tested first: a command that has already finished keeps its real code
        // even if a cancel comes at that moment.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first because the kill calls may overwrite errno.
            const int query_error = errno;
            kill_tree(pid);
            return error(os_error_text(query_error));
        }
        if (r == pid) {
            have_status = true;
            break;
        }
        // A set flag wins over a passed deadline.
        if (flag->load()) {
            output.cancelled = true;
        } else if (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPollInterval);
            continue;
        } else {
            output.timed_out = true;
        }
        kill_tree(pid);
        killed = true;
        if (auto waited = wait_child(pid); waited) {
            status = *waited;
            have_status = true;
        }
        break;
    }
    // `killed` matters only for a death by signal: a child that exited by itself just before the
    // kill still reports its own exit code.
    output.code = have_status ? exit_code(status, killed) : -1;
    output.out = join_output(*out_capture);
    output.err = join_output(*err_capture);
    return output;
}

Result<ordered_json> code_run_command(CodeState& state, const std::string& root, const std::string& command,
                                      const std::optional<std::string>& run_id,
                                      std::optional<std::uint64_t> timeout_ms) {
    auto project = check_approved(state.roots, root);
    if (!project) {
        return std::move(project).take_error();
    }
    // argv ends at a NUL: bash would run a shorter command than the one the user confirmed.
    if (command.find('\0') != std::string::npos) {
        return error(kInvalidCommandText);
    }
    auto bash = find_bash();
    if (!bash) {
        return std::move(bash).take_error();
    }
    const CancelFlag flag = run_flag(state.runs, run_id);
    // Removes the table entry on each way out, errors and exceptions included, so a later run with
    // the same id does not start with an old, already set flag.
    struct Unregister {
        RunsMember& runs;
        const std::optional<std::string>& id;
        ~Unregister() { remove_run(runs, id); }
    } unregister{state.runs, run_id};

    auto result = run_blocking(*bash, *project, command, clamp_timeout(timeout_ms), flag);
    if (!result) {
        return std::move(result).take_error();
    }
    return result->to_json();
}

Result<json> code_cancel_command(CodeState& state, const std::string& run_id) {
    // Uses the same find-or-create as the run. When the id is not registered yet, the set flag
    // stays in the table and run_blocking returns as cancelled at its first check.
    run_flag(state.runs, run_id)->exchange(true);
    return json(nullptr);
}

} // namespace vv::code
