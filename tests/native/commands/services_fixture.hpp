#pragma once
// The services a dispatcher test runs against: a pool, the managed state the start-up registers, an in-memory
// token store and a temporary application-data folder.

#include "code/code_state.hpp"
#include "fake_token_store.hpp"
#include "lib/commands/command_services.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace vv::testing {

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() { states.manage(code_state); }
    ~ServicesFixture() override {
        // Tasks use the services: let them finish before anything else goes.
        m_pool.reset();
    }

    FakeTokenStore store;
    TempFolder data_dir;
    StateRegistry states;
    std::shared_ptr<code::CodeState> code_state = std::make_shared<code::CodeState>();

private:
    std::unique_ptr<TaskPool> m_pool = std::make_unique<TaskPool>();

protected:
    Result<std::filesystem::path> app_data = data_dir.path();
    commands::CommandServices services{*m_pool, states, store, [this] {
                                           return app_data;
                                       }};
};

} // namespace vv::testing
