/*
 * Takes the base folder from the first environment variable that holds an absolute path, skipping
 * unset, empty or relative values, and doesn't create the folder.
 */
#include "core/app_data.hpp"

#include <cstdlib>

namespace vv {

Result<std::filesystem::path> app_data_dir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / kAppIdentifier;
    }
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "share" / kAppIdentifier;
    }
    return error("unknown path");
}

} // namespace vv
