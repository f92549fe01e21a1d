#include "core/os_error.hpp"

#include <cstring>

namespace vv {

std::string os_error_text(int code) {
    char buffer[256];
    // The GNU strerror_r answers a pointer that need not be the buffer.
    const char* message = strerror_r(code, buffer, sizeof buffer);
    return std::string(message) + " (os error " + std::to_string(code) + ")";
}

} // namespace vv
