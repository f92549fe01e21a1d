#pragma once
// The start-up failures and the start-up thread. Every start-up failure is fatal: a line on standard error
// and exit code 101.

#include "context/app_context.hpp"

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace vv::shell {

inline constexpr int kStartupFailureExit = 101;
inline constexpr std::size_t kStartupStackBytes = std::size_t{8} * 1024 * 1024;

// Builds the context on a thread of its own with an 8 MiB stack and waits for it. When the thread cannot be
// created or the build fails there, the failure is reported and the process exits with 101.
AppContext build_on_startup_thread(std::function<AppContext()> build);

// "erro ao arrancar o VadiVari: <error> (<where>)", then exit 101.
[[noreturn]] void fail_to_start(std::string_view error,
                                std::source_location where = std::source_location::current());

// Test builds: the start-up step that VADIVARI_TEST_FAIL asks to fail ("thread", "context", "build",
// "setup"); always empty in release builds.
std::string forced_failure();

} // namespace vv::shell
