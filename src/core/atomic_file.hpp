#pragma once
// Replacing a file whole: a temporary file beside it, written and flushed to disk, then renamed over it, so a
// crash or a failed write never leaves a half-written file.

#include "core/result.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vv {

// Writes `bytes` as the entry `name` of the folder `dir_fd` (an O_PATH descriptor will do). `name` is one
// plain file name. The entry, if it exists, must be a regular file or a symbolic link (a link is replaced,
// never followed); a regular file keeps its permission bits, a new one gets `new_mode` less the umask. Errors
// are os_error_text; on failure the old file is untouched and the temporary file is gone.
Status replace_file_at(int dir_fd, const std::string& name, std::span<const std::uint8_t> bytes,
                       mode_t new_mode = 0666);
Status replace_file_at(int dir_fd, const std::string& name, std::string_view text, mode_t new_mode = 0666);

// Removes what replacements of `name` in `dir_fd` left when they were cut short (a crash, a kill): regular
// files under the temporary names replace_file_at gives `name`, nothing else. A name as long as the part of
// it that temporary names keep, or longer, is left alone, as its temporaries could be another file's. Best
// effort; call it only where no other replacement of the same file can be under way.
void remove_stale_temporaries_at(int dir_fd, const std::string& name);

} // namespace vv
