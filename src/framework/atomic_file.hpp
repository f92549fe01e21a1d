#pragma once
// Replacing a file whole: a temporary file beside it, written and flushed to disk, then renamed over it, so a
// crash or a failed write never leaves a half-written file. No GTK here.

#include "core/result.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace vv::fw {

// Writes `bytes` as the entry `name` of the open folder `dir_fd`. The entry, if it exists, must be a regular
// file (a symbolic link there is replaced, never followed) and keeps its permission bits; a new file gets
// `new_mode` less the umask.
Status replace_file_at(int dir_fd, const std::string& name, std::span<const std::uint8_t> bytes,
                       mode_t new_mode = 0666);

} // namespace vv::fw
