#pragma once
// Running one shell command line in a project folder: bash -lc in its own session and process group, with a
// time-out, cancellation by run id and the last 256 KiB of each output stream.

#include "code/code_state.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vv::code {

using RunsMember = decltype(CodeState::runs);

inline constexpr std::uint64_t kDefaultTimeoutMs = 120'000;
inline constexpr std::uint64_t kMinTimeoutMs = 1'000;
inline constexpr std::uint64_t kMaxTimeoutMs = 600'000;
inline constexpr std::chrono::milliseconds kPollInterval{20};
inline constexpr std::size_t kReadBlock = 8'192;
inline constexpr std::size_t kKeptBytes = 262'144;
inline constexpr std::chrono::seconds kReaderWait{1};

inline constexpr const char* kMissingBashText =
    "Instala o bash e volta a abrir o Vorn Code para executar comandos.";
inline constexpr const char* kInvalidCommandText = "Comando inválido.";

struct CommandOutput {
    int code = -1;
    std::string out;
    std::string err;
    bool timed_out = false;
    bool cancelled = false;

    ordered_json to_json() const;
};

// The first absolute PATH entry holding a regular executable file named bash. Relative and empty entries are
// skipped: they name whatever folder the process happens to be in. Searched afresh on every call.
Result<std::filesystem::path> find_bash();

// The flag registered under `run_id`, entered unset when missing (a flag set by an early cancel stays set);
// without an id a private flag that nothing can set.
CancelFlag run_flag(RunsMember& runs, const std::optional<std::string>& run_id);
void remove_run(RunsMember& runs, const std::optional<std::string>& run_id);

// 120 s when absent, else clamped to 1 s .. 600 s.
std::chrono::milliseconds clamp_timeout(std::optional<std::uint64_t> timeout_ms);

// Blocks until the command ends, is cancelled or times out; the last two kill its whole process group. An
// error means the command could not be started or watched.
Result<CommandOutput> run_blocking(const std::filesystem::path& bash, const std::filesystem::path& root,
                                   const std::string& command, std::chrono::milliseconds timeout,
                                   const CancelFlag& flag);

} // namespace vv::code
