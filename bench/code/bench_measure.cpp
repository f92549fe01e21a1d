/*
 * Measures a callable by wall clock and this process by peak memory. A child program can be the
 * callable's body, so its start and exit count in the time. The memory figures come from the
 * kernel's files under /proc, with a reset before the work and a reading after it.
 */
#include "bench_measure.hpp"

#include "core/child_process.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::bench {

Timing time_runs(int runs, const std::function<void()>& call) {
    call();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    // Four runs sorted as 1, 2, 4, 9 give a median of (2 + 4) / 2 = 3. runs must be at least 1, or
    // there is no element to read.
    return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.front()};
}

void run_program(const std::vector<std::string>& argv, Output output) {
    ChildRequest request;
    request.argv = argv;
    request.search_path = true;
    request.out = output == Output::Drained ? ChildStream::Pipe : ChildStream::Null;
    auto started = start_child(request);
    if (!started) {
        throw std::runtime_error(argv.at(0) + ": " + started.error());
    }
    // Emptying the pipe comes before the wait: a child with more output than the pipe holds would
    // block in write and never exit.
    if (started->out) {
        static char block[65536];
        while (::read(started->out.get(), block, sizeof block) > 0) {
        }
        started->out.reset();
    }
    const auto status = wait_child(started->pid);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error(argv.at(0) + " failed");
    }
}

long peak_memory_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

bool reset_peak_memory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace vv::bench
