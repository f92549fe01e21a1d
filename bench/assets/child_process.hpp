#pragma once
// Runs one round program and reads its "name value" lines.

#include <map>
#include <string>
#include <vector>

namespace vv::bench {

using Figures = std::map<std::string, double>;

// Runs `argv` (argv[0] a path), its standard error passed through; throws when it cannot start or does not
// exit 0, or when a line of its output is not "name number".
Figures run_for_figures(const std::vector<std::string>& argv);

} // namespace vv::bench
