#pragma once
// Operating-system failures as the page sees them.

#include <string>

namespace vv {

// The system's message for an errno value followed by " (os error N)".
std::string os_error_text(int code);

} // namespace vv
