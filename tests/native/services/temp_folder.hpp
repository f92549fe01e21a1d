/*
 * Gives a test an empty folder of its own for as long as a TempFolder lives, with helpers to read
 * and write whole files as bytes.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace vv::testing {

struct TempFolder {
    TempFolder() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("vv-services-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        // Resolving links needs an existing path, so this follows the creation.
        path = std::filesystem::canonical(path);
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace vv::testing
