#pragma once
// Opening a resolved path inside a project without following any link on the way. The resolved path's
// existing part is canonical, so a link can only appear there if something swapped one in after the check:
// walking the folders one by one with O_NOFOLLOW from the project root refuses it instead of leaving the
// project.

#include "core/result.hpp"
#include "core/unique_fd.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace vv::code {

inline constexpr const char* kNotRegularFileText = "Este caminho não é um ficheiro normal.";

// The names of `target` below `root`; `target` must lie inside `root`.
std::vector<std::string> names_below(const std::filesystem::path& root, const std::filesystem::path& target);

// An O_PATH descriptor of the folder `root`/`names`..., each folder opened without following links. With
// `create_missing`, a missing folder is created in the folder opened before it.
Result<UniqueFd> open_folder_chain(const std::filesystem::path& root, const std::vector<std::string>& names,
                                   bool create_missing);

// Opens `target` (inside `root`) with `flags`, adding O_NOFOLLOW and O_CLOEXEC.
Result<UniqueFd> open_in_project(const std::filesystem::path& root, const std::filesystem::path& target,
                                 int flags);

} // namespace vv::code
