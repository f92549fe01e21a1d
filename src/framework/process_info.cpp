/*
 * Reads this process's arguments and executable path from /proc; on failure the results are empty
 * instead of errors.
 */
#include "framework/process_info.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace vv::fw {

std::vector<std::string> process_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string current;
    for (const char c : all) {
        // Each argument ends in a NUL, so an empty argument is kept: "a\0\0b\0" gives "a", "" and
        // "b".
        if (c == '\0') {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // Catches a last argument without its NUL.
    if (!current.empty()) {
        args.push_back(std::move(current));
    }
    return args;
}

std::filesystem::path executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

} // namespace vv::fw
