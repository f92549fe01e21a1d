#pragma once
// A private home, data, config, cache and runtime folder for one test program: its own single instance,
// storage, keyring folder and Downloads, removed when the test ends.

#include "support/temp_folder.hpp"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <sys/stat.h>

namespace vv::testing {

class TestSandbox {
public:
    explicit TestSandbox(const std::string& prefix, std::initializer_list<const char*> extra_dirs = {})
        : m_folder(prefix), root(m_folder.path()) {
        namespace fs = std::filesystem;
        for (const char* dir : {"home/Downloads", "data", "config", "cache", "runtime"}) {
            fs::create_directories(root / dir);
        }
        for (const char* dir : extra_dirs) {
            fs::create_directories(root / dir);
        }
        ::chmod((root / "runtime").c_str(), 0700);
        std::ofstream(root / "config" / "user-dirs.dirs")
            << "XDG_DOWNLOAD_DIR=\"" << (root / "home" / "Downloads").string() << "\"\n";
    }
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    // The home and XDG variables pointing into the sandbox, with `more` on top.
    std::map<std::string, std::string> env(std::map<std::string, std::string> more = {}) const {
        std::map<std::string, std::string> e = {
            {"HOME", (root / "home").string()},
            {"XDG_DATA_HOME", (root / "data").string()},
            {"XDG_CONFIG_HOME", (root / "config").string()},
            {"XDG_CACHE_HOME", (root / "cache").string()},
            {"XDG_RUNTIME_DIR", (root / "runtime").string()},
        };
        for (auto& [k, v] : more) {
            e[k] = v;
        }
        return e;
    }

private:
    TempFolder m_folder;

public:
    std::filesystem::path root;
};

} // namespace vv::testing
