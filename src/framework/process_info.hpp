#pragma once
// This process's own command line and executable, read once at start-up. No GTK here.

#include <filesystem>
#include <string>
#include <vector>

namespace vv::fw {

// The arguments as the process received them, program path first.
std::vector<std::string> process_arguments();

// The executable's path now. Saved at start-up because after an update replaces the file, /proc/self/exe
// names the deleted old one.
std::filesystem::path executable_path();

} // namespace vv::fw
