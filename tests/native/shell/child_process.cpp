/*
 * Starts a program with a changed environment and collects its output through two pipes, each
 * drained by its own thread. The threads append to the stored lines and error text under one mutex
 * and signal a condition variable, on which next_line waits. Exit status is polled separately and
 * kept once known. Destruction first ends the child, then joins the readers.
 */
#include "child_process.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vv::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env_changes,
                           const std::vector<std::string>& env_removed) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // A changed name is dropped from the inherited entries so that it does not occur twice:
        // with A set to 1, the old "A=0" goes and "A=1" is added below. A name both changed and
        // removed therefore ends up set.
        bool removed = env_changes.count(name) > 0;
        for (const auto& r : env_removed) {
            removed = removed || r == name;
        }
        if (!removed) {
            env.push_back(entry);
        }
    }
    for (const auto& [name, value] : env_changes) {
        env.push_back(name + "=" + value);
    }
    // These pointers lead into the strings of env, so env must stay unchanged until the spawn is
    // done.
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argvp;
    for (auto& a : args) {
        argvp.push_back(a.data());
    }
    argvp.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec keeps the original pipe descriptors out of the child; the copies that dup2
    // makes on 1 and 2 stay open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The first argument serves as the path and PATH is not searched. The call returns an error
    // number instead of setting errno.
    const int failed = posix_spawn(&m_pid, argvp[0], &actions, nullptr, argvp.data(), envp.data());
    // The parent's write ends are closed next; while they stayed open, the readers would never see
    // the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (failed != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error(std::string("spawn failed: ") + std::strerror(failed));
    }
    // Started only once the spawn has succeeded, so the throw above leaves no thread behind.
    m_out_reader = std::thread([this, fd = out[0]] { read_lines(fd, true); });
    m_err_reader = std::thread([this, fd = err[0]] { read_lines(fd, false); });
}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(m_pid, SIGTERM);
        // Five seconds to leave by itself, then SIGKILL; the second wait also reaps the process.
        if (!wait_exit(std::chrono::seconds(5))) {
            ::kill(m_pid, SIGKILL);
            wait_exit(std::chrono::seconds(5));
        }
    }
    // The readers end when every holder of the pipes (web processes too) has gone.
    if (m_out_reader.joinable()) {
        m_out_reader.join();
    }
    if (m_err_reader.joinable()) {
        m_err_reader.join();
    }
}

void ChildProcess::read_lines(int fd, bool is_stdout) {
    std::string pending;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means that all write ends are closed; other errors end the loop as well.
        if (n <= 0) {
            break;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!is_stdout) {
            m_err.append(buffer.data(), static_cast<std::size_t>(n));
            m_changed.notify_all();
            continue;
        }
        // A read can stop mid-line. After "REPORT {" and then "}\nEV", the line "REPORT {}" is
        // stored and "EV" waits for its newline.
        pending.append(buffer.data(), static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            m_out.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        m_changed.notify_all();
    }
    ::close(fd);
}

std::optional<std::string> ChildProcess::next_line(const std::string& prefix,
                                                   std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Each prefix has its own position, starting at 0, so lines passed over for one prefix can
        // still be found for another.
        std::size_t& taken = m_taken[prefix];
        for (; taken < m_out.size(); ++taken) {
            const std::string& line = m_out[taken];
            // The added space demands a whole tag: "EVAL 7" gives "7" for EVAL, while "EVALX 7"
            // does not match.
            if (line.rfind(prefix + " ", 0) == 0) {
                ++taken;
                return line.substr(prefix.size() + 1);
            }
        }
        // The wait releases the mutex so the readers can add lines. The deadline is fixed once, so
        // unrelated output does not extend it.
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            return std::nullopt;
        }
    }
}

bool ChildProcess::running() {
    // A reaped child cannot be waited for again, so the stored status answers from then on.
    if (m_exit) {
        return false;
    }
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        // Death by a signal is reported the way shells do: signal 9 becomes 137.
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_exit;
}

std::string ChildProcess::stderr_text() {
    // The reader thread may be appending, so the text is copied under the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_err;
}

// Runs the command through the shell and returns its standard output. A failed start gives an
// empty string, just like a command that prints nothing.
std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        out += buffer.data();
    }
    ::pclose(pipe);
    return out;
}

} // namespace vv::testing
