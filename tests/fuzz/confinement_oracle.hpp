#pragma once
// What any answer of resolve_in_project must satisfy, judged against the disk with the system's own realpath
// rather than with the code under test.

#include "core/result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace vv::fuzz {

// Nothing when `answer` (for `path` against the canonical project folder `root`) holds, else what is wrong.
// An accepted path must lie inside `root`: its deepest existing ancestor, made canonical by realpath,
// compared name by name, and below it only names that do not exist at all (a dangling link there could point
// anywhere). A refusal must carry one of the texts the confinement gives.
std::optional<std::string> check_answer(const std::filesystem::path& root, const std::string& path,
                                        const Result<std::filesystem::path>& answer);

} // namespace vv::fuzz
