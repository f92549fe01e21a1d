/*
 * Starts a program with its standard output on a pipe, gathers the text until the pipe closes,
 * then waits for the exit status. The text is parsed only after a clean exit, so what a failed run
 * printed is never taken for figures. A repeated name keeps its last value.
 */
#include "child_process.hpp"

#include "core/child_process.hpp"

#include <cerrno>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::bench {
namespace {

Figures parse(const std::string& output, const std::string& program) {
    Figures figures;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        double value = 0;
        if (!(fields >> name >> value)) {
            throw std::runtime_error(program + " printed an unexpected line: " + line);
        }
        figures[name] = value;
    }
    return figures;
}

} // namespace

Figures run_for_figures(const std::vector<std::string>& argv) {
    ChildRequest request;
    request.argv = argv;
    request.out = ChildStream::Pipe;
    auto started = start_child(request);
    if (!started) {
        throw std::runtime_error(argv.at(0) + ": " + started.error());
    }
    std::string output;
    char block[4096];
    for (;;) {
        // Reading to the end has to come before wait_child: a child that fills the pipe blocks
        // until someone reads, and waiting first would hang both.
        const ssize_t got = ::read(started->out.get(), block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        output.append(block, static_cast<std::size_t>(got));
    }
    const auto status = wait_child(started->pid);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " failed");
    }
    return parse(output, argv[0]);
}

} // namespace vv::bench
