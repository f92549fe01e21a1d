#pragma once
// The approved project folders and their file code-roots.json in the application-data folder: a JSON array of
// canonical paths, oldest first, read once per run on first use.

#include "code/code_state.hpp"
#include "core/result.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vv::code {

using RootList = std::vector<std::filesystem::path>;
using RootsMember = decltype(CodeState::roots);

inline constexpr std::size_t kMaxRoots = 200;
inline constexpr const char* kCorruptedStateText = "Estado do Vorn Code corrompido.";
inline constexpr const char* kInvalidUtf8PathText = "path contains invalid UTF-8 characters";
inline constexpr const char* kSaveFailedPrefix = "Não foi possível guardar as pastas do Vorn Code: ";

// <app data>/code-roots.json; "unknown path" when the folder cannot be named.
Result<std::filesystem::path> roots_file_path();

// Never fails: a missing, unreadable or invalid file gives an empty list.
RootList load_roots(const std::filesystem::path& file);

// Absolute paths of existing folders (links followed), in order, duplicates kept.
RootList keep_valid_roots(RootList list);

// The file's exact text: "[", then per entry a line feed (after a comma for all but the first), two spaces
// and the JSON string, then a line feed and "]"; "[]" when empty.
Result<std::string> render_roots(const RootList& list);

// Creates the folder when missing and replaces the file atomically, first removing the temporary files an
// interrupted save left. Runs under the roots lock, so no other save is under way.
Status save_roots(const std::filesystem::path& file, const RootList& list);

// The roots under their lock, with the file they are saved to.
struct LockedRoots {
    RootsMember::Guard guard;
    std::filesystem::path file;
    RootList& list() { return **guard; }
};

// Takes the roots lock, reading the list from its file on first use. Fails when the file cannot be named or
// the lock is poisoned (kCorruptedStateText). Hold it only to read or change the list and save it.
Result<LockedRoots> lock_roots(RootsMember& roots);

// Moves `canonical` to the newest end, keeps the newest kMaxRoots and saves. A failed save only goes to
// standard error: the approval stands for this run.
Status approve_root(RootsMember& roots, const std::filesystem::path& canonical);

} // namespace vv::code
