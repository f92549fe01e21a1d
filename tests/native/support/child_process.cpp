/*
 * Runs programs for tests and collects what they print. A ChildProcess starts its program with two
 * pipes and gives each to a reader thread, which fills m_out with whole lines or m_err with raw
 * text under m_mutex and signals m_changed; next_line sleeps on that signal until a matching line
 * arrives. The exit status is gathered apart from this, by polling in running, which wait_exit and
 * the destructor build on. The two free functions run a shell command to its end on the calling
 * thread.
 */
#include "support/child_process.hpp"

#include "core/child_process.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env_changes,
                           const std::vector<std::string>& env_removed) {
    std::vector<std::string> changes;
    for (const auto& [name, value] : env_changes) {
        changes.push_back(name + "=" + value);
    }
    ChildRequest request;
    request.argv = argv;
    request.env = environment_with(changes, env_removed);
    request.out = ChildStream::Pipe;
    request.err = ChildStream::Pipe;
    auto started = start_child(request);
    if (!started) {
        // Thrown before either reader exists, so no thread is left to join.
        throw std::runtime_error("spawn failed: " + started.error());
    }
    m_pid = started->pid;
    // release hands the descriptor over to the thread, and read_lines closes it when it ends.
    m_out_reader = std::thread([this, fd = started->out.release()] { read_lines(fd, true); });
    m_err_reader = std::thread([this, fd = started->err.release()] { read_lines(fd, false); });
}

ChildProcess::~ChildProcess() {
    // Asks politely first, with five seconds to comply, then kills. The wait after SIGKILL also
    // reaps the process, so that no zombie stays behind.
    if (running()) {
        ::kill(m_pid, SIGTERM);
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
        // Zero means that every write end is closed; other errors end the reader in the same way.
        if (n <= 0) {
            break;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!is_stdout) {
            m_err.append(buffer.data(), static_cast<std::size_t>(n));
            m_changed.notify_all();
            continue;
        }
        // A read can stop in the middle of a line, so the rest waits here for the next one:
        // "REPORT a\nREP" stores "REPORT a" and keeps "REP".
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
        // A prefix not seen before starts at 0, so lines passed over while looking for one prefix
        // can still be found under another.
        std::size_t& taken = m_taken[prefix];
        for (; taken < m_out.size(); ++taken) {
            const std::string& line = m_out[taken];
            if (line.rfind(prefix + " ", 0) == 0) {
                // The return skips the loop's own increment; without this step the next call would
                // give the same line again.
                ++taken;
                return line.substr(prefix.size() + 1);
            }
        }
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            return std::nullopt;
        }
    }
}

bool ChildProcess::running() {
    // waitpid can collect a child only once, so the stored result must answer all later calls.
    if (m_exit) {
        return false;
    }
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        // Death by a signal is reported as shells do it: SIGKILL, number 9, becomes 137.
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The state is checked before the deadline, so a program that has already ended gives its code
    // even with a zero timeout.
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_exit;
}

std::string ChildProcess::stderr_text() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_err;
}

std::string command_output(const std::string& command) {
    ChildRequest request;
    request.argv = {"/bin/sh", "-c", command};
    request.out = ChildStream::Pipe;
    auto started = start_child(request);
    if (!started) {
        // A command that did not start looks the same as one that printed nothing.
        return {};
    }
    std::string out;
    std::array<char, 512> buffer{};
    for (;;) {
        const ssize_t n = ::read(started->out.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    // Waiting comes after reading to the end: a child blocked on a full pipe would never exit. The
    // status is dropped, so a failing command still returns what it printed.
    static_cast<void>(wait_child(started->pid));
    return out;
}

int command_status(const std::string& command) {
    ChildRequest request;
    request.argv = {"/bin/sh", "-c", command};
    auto started = start_child(request);
    if (!started) {
        return -1;
    }
    auto status = wait_child(started->pid);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

} // namespace vv::testing
