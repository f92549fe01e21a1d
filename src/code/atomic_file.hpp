#pragma once
// Whole-file replacement that never leaves a half-written file: the bytes go to a new file in the same
// folder, are flushed, and the new file is renamed over the old name.

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace vv::code {

// `dir_fd` is the folder (an O_PATH descriptor will do). An existing regular file keeps its permission bits;
// a new one gets 0666 less the umask. An existing folder under `name` fails with EISDIR's text. On failure
// the old file is untouched and the temporary file is gone.
Status replace_file(int dir_fd, const std::string& name, std::string_view contents);

} // namespace vv::code
