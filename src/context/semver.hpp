#pragma once
#include "context/app_context.hpp"

#include <string_view>

namespace vv {

// "MAJOR.MINOR.PATCH" with plain decimal parts. Throws std::invalid_argument for anything else: the generated
// context parses its own constant with it, so a failure means a broken build.
SemVer parse_semver(std::string_view text);

} // namespace vv
