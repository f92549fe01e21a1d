#pragma once
// Where the page may write files: below the scope's folders (the Downloads folder), or exactly at a path this
// run's save dialog handed to it. No GTK here.
//
// The page names the path, so the text is not trusted: ".." is refused, the deepest existing ancestor is
// resolved through its links and must lie inside the resolved folder, and a link in the last place is
// refused.

#include "core/result.hpp"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vv::fw {

inline constexpr const char* kForbiddenPathText = "forbidden path: ";

// Paths the save dialog answered, each admitted for one write.
class WriteGrants {
public:
    void grant(const std::filesystem::path& path);
    // True (and the grant used up) when `path` was granted.
    bool take(const std::filesystem::path& path);

private:
    std::mutex m_mutex;
    std::set<std::filesystem::path> m_paths;
};

// Where a write may go, already checked: the resolved folder and the last component.
struct AdmittedPath {
    std::filesystem::path folder;
    std::string name;
};

// `trees` are the scope's folders; a path must lie strictly below one of them. A granted path is admitted
// wherever it is. Refusals are kForbiddenPathText + the path as given.
Result<AdmittedPath> admit_write_path(const std::string& requested,
                                      const std::vector<std::filesystem::path>& trees, WriteGrants& grants);

// Writes the whole file at an admitted path, atomically.
Status write_admitted(const AdmittedPath& where, const std::vector<std::uint8_t>& bytes);

} // namespace vv::fw
