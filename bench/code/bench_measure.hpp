#pragma once
// Timing, floor programs and peak memory for the benchmarks.

#include <functional>
#include <string>
#include <vector>

namespace vv::bench {

struct Timing {
    double median_ms = 0;
    double fastest_ms = 0;
};

// One warm-up call, then `runs` timed calls of `call`.
Timing time_runs(int runs, const std::function<void()>& call);

enum class Output {
    // Read to its end through a pipe, so the bytes reach this process as an answer to the page would.
    Drained,
    // Straight to /dev/null.
    Discarded,
};

// Runs `argv` (argv[0] looked up in PATH) and waits for it; throws when it cannot start or does not exit 0.
void run_program(const std::vector<std::string>& argv, Output output);

// Peak resident memory of this process in KiB, and a reset of it to the present size (false when the
// system cannot reset it).
long peak_memory_kib();
bool reset_peak_memory();

} // namespace vv::bench
