#pragma once
// A private HOME and XDG_DATA_HOME per test, and a way to approve folders through the real picker body.

#include "code/code_commands.hpp"
#include "code/code_state.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vv::code::testing {

namespace fs = std::filesystem;

using vv::testing::ScopedEnv;

using vv::testing::read_text;
using vv::testing::TempFolder;
using vv::testing::write_text;

class CodeFixture : public ::testing::Test {
protected:
    CodeFixture()
        : tmp(m_folder.path()), home(tmp / "home"), data_home(tmp / "data"), m_home("HOME", home.string()),
          m_data_home("XDG_DATA_HOME", data_home.string()) {
        fs::create_directories(home);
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

private:
    TempFolder m_folder{"vv-code"};

protected:
    const fs::path tmp;
    const fs::path home;
    const fs::path data_home;
    CodeState state;

private:
    ScopedEnv m_home;
    ScopedEnv m_data_home;
};

} // namespace vv::code::testing
