#pragma once
// A private HOME and XDG_DATA_HOME per test, and a way to approve folders through the real picker body.

#include "code/code_commands.hpp"
#include "code/code_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace vv::code::testing {

namespace fs = std::filesystem;

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

inline fs::path make_temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "vv-code-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    // The canonical form, so expectations compare with what realpath answers.
    return fs::canonical(pattern);
}

inline void write_text(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CodeFixture : public ::testing::Test {
protected:
    CodeFixture()
        : tmp(make_temp_dir()), home(tmp / "home"), data_home(tmp / "data"), m_home("HOME", home.string()),
          m_data_home("XDG_DATA_HOME", data_home.string()) {
        fs::create_directories(home);
    }
    ~CodeFixture() override {
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }

    fs::path roots_file() const { return data_home / "ai.kelvadore.chat" / "code-roots.json"; }

    // Approves `folder` the way the user does: the picker body with a dialog that answers it.
    void approve(const fs::path& folder) {
        auto answer = code_pick_project(state, "main", std::nullopt, [&](const FolderDialogRequest&) {
            return Result<std::optional<fs::path>>(std::optional<fs::path>(folder));
        });
        ASSERT_TRUE(answer.ok()) << answer.error();
    }

    fs::path make_dir(const fs::path& relative) {
        fs::create_directories(tmp / relative);
        return tmp / relative;
    }

    const fs::path tmp;
    const fs::path home;
    const fs::path data_home;
    CodeState state;

private:
    ScopedEnv m_home;
    ScopedEnv m_data_home;
};

} // namespace vv::code::testing
