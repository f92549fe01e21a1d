#pragma once
// The rule that Vorn Code touches files only inside approved folders: the check of a project folder, the
// confinement of a path to it, and the form in which a folder is shown.

#include "code/code_roots.hpp"
#include "core/result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace vv::code {

inline constexpr const char* kNoAccessText =
    "O Vorn Code não tem acesso a esta pasta. Escolhe-a no seletor de pastas para a autorizar.";
inline constexpr const char* kInvalidPathText = "Caminho inválido.";
inline constexpr const char* kOutsideProjectPrefix = "caminho fora do projeto: ";

// realpath(3) with its errno; a text holding a NUL is EINVAL rather than a shorter path, and one the system
// would not take whole (PATH_MAX bytes or more) is ENAMETOOLONG before realpath walks all of it.
struct Canonical {
    std::filesystem::path path;
    int error = 0;
    bool ok() const { return error == 0; }
};
Canonical canonicalize(const std::string& text);

// stat(2) following links says folder.
bool is_folder(const std::filesystem::path& path);

// The canonical path of `folder` when it is a folder inside an approved one (the approved folder itself
// included); the asked folder, not the approved entry, becomes the caller's project root.
Result<std::filesystem::path> check_approved(RootsMember& roots, const std::string& folder);

// A path inside `root` (a canonical path from check_approved) for one file operation: `path` is relative to
// it or absolute. Its existing part is canonical and the rest holds no "." or "..". A path the system would
// refuse as too long is refused with its text, whatever the length of `path`. Creates nothing, takes no lock.
Result<std::filesystem::path> resolve_in_project(const std::filesystem::path& root, const std::string& path);

// Display form of a canonical path. POSIX paths have no verbatim prefix, so they only lose invalid UTF-8.
std::string strip_verbatim_prefix(std::string_view path);

} // namespace vv::code
