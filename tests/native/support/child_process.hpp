#pragma once
// A program started by a test, with its output read line by line and its own environment.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vv::testing {

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env_changes,
                 const std::vector<std::string>& env_removed = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends the process if it still runs.
    ~ChildProcess();

    int pid() const { return m_pid; }
    // The next standard-output line that starts with `prefix` (the prefix and a blank removed), after the
    // last one taken with that prefix.
    std::optional<std::string> next_line(const std::string& prefix, std::chrono::milliseconds timeout);
    // The exit code, or none if it still runs after `timeout`.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    bool running();
    std::string stderr_text();

private:
    void read_lines(int fd, bool is_stdout);

    int m_pid = -1;
    std::optional<int> m_exit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_out;
    // Per prefix: how far the lines have been read.
    std::map<std::string, std::size_t> m_taken;
    std::string m_err;
    std::thread m_out_reader;
    std::thread m_err_reader;
};

// Runs a shell command line, returns its standard output.
std::string command_output(const std::string& command);
// Runs a shell command line, returns its exit code (-1 when it did not start or did not exit).
int command_status(const std::string& command);

} // namespace vv::testing
