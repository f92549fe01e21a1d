#pragma once
// What the command bodies need from the application. The start-up fills it in once; every member must outlive
// the task pool's last task.

#include "core/app_data.hpp"
#include "core/result.hpp"
#include "core/state_registry.hpp"
#include "core/task_pool.hpp"
#include "token/token_store.hpp"

#include <filesystem>
#include <functional>

namespace vv::commands {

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
};

} // namespace vv::commands
