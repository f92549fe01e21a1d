#pragma once
// What the command bodies need from the application. The start-up fills it in once; every member must outlive
// the task pool's last task.

#include "code/code_commands.hpp"
#include "core/app_data.hpp"
#include "core/result.hpp"
#include "core/state_registry.hpp"
#include "core/task_pool.hpp"
#include "token/token_store.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace vv::commands {

// What code_pick_project answers until the start-up hands in the system's folder picker.
inline constexpr const char* kNoFolderDialogText = "O seletor de pastas não está disponível.";

struct CommandServices {
    // Runs each task command as one task.
    TaskPool& pool;
    // CodeState and WorkState, registered at start-up.
    const StateRegistry& states;
    // The Secret Service in the application, an in-memory store in tests.
    token::TokenStore& token_store;
    // The application-data folder (legacy token file, code-roots.json).
    std::function<Result<std::filesystem::path>()> app_data_dir = [] {
        return vv::app_data_dir();
    };
    // The folder picker of code_pick_project; blocks its pool thread until the dialog closes.
    code::FolderDialog folder_dialog =
        [](const code::FolderDialogRequest&) -> Result<std::optional<std::filesystem::path>> {
        return error(kNoFolderDialogText);
    };
};

} // namespace vv::commands
