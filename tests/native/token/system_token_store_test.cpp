// The token in a real Secret Service. Which service these run against is the test's environment: the unlocked
// keyring of a private session bus (label dbus), a bus whose keyring was never unlocked, or no bus at all.
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "token/legacy_token_file.hpp"
#include "token/session_token.hpp"
#include "token/system_token_store.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using vv::testing::TempFolder;
using vv::token::SystemTokenStore;

const std::string kToken = "Qm9sYS1kZS1iZXJsaW0tZXN0YS1lLWEtc2Vzc2FvLTE";
const std::string kOther = "T3V0cmEtc2Vzc2FvLWRlLW91dHJvLWRpc3Bvc2l0aXZ";

// What the desktop's own keyring tool finds under the entry's attributes.
std::string secret_tool_lookup() {
    return vv::testing::command_output(
        "secret-tool lookup service ai.kelvadore.chat username device-token 2>/dev/null");
}

class UnlockedKeyring : public ::testing::Test {
protected:
    void SetUp() override {
        // These write and delete the real entry: never on a desktop session's own bus, only on a private one.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!bus || std::string_view(bus).find("/run/user/") != std::string_view::npos) {
            GTEST_SKIP() << "needs a private session bus (dbus-run-session), not the desktop's";
        }
        ASSERT_TRUE(store.remove().ok());
    }
    void TearDown() override { (void)store.remove(); }
    SystemTokenStore store;
    TempFolder dir;
};

TEST_F(UnlockedKeyring, StoreReadReplaceAndDeleteTheEntry) {
    auto empty = store.get();
    ASSERT_TRUE(empty.ok()) << empty.error();
    EXPECT_FALSE(empty->has_value());

    ASSERT_TRUE(store.set(kToken).ok());
    EXPECT_EQ(*store.get(), kToken);
    EXPECT_EQ(secret_tool_lookup(), kToken) << "service ai.kelvadore.chat, user device-token";

    ASSERT_TRUE(store.set(kOther).ok());
    EXPECT_EQ(*store.get(), kOther) << "a second write replaces the entry";

    EXPECT_TRUE(store.remove().ok());
    EXPECT_FALSE(store.get()->has_value());
    EXPECT_TRUE(store.remove().ok()) << "deleting a missing entry succeeds";
}

TEST_F(UnlockedKeyring, TheLegacyFileIsMigratedThenDeleted) {
    const auto legacy = vv::token::legacy_token_path(dir.path());
    dir.write("device-token", kToken + "\n");
    EXPECT_EQ(vv::token::load_token(store, legacy), kToken);
    EXPECT_EQ(*store.get(), kToken);
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_EQ(vv::token::load_token(store, legacy), kToken) << "read back from the store";
    EXPECT_TRUE(vv::token::clear_token(store, legacy).ok());
    EXPECT_EQ(vv::token::load_token(store, legacy), std::nullopt);
}

// Runs on a bus whose keyring has no unlocked collection: reads find nothing, writes fail.
TEST(LockedKeyring, TheLegacyTokenIsAnsweredAndKeptAndSavingFailsWithTheKeyringText) {
    SystemTokenStore store;
    TempFolder dir;
    const auto legacy = vv::token::legacy_token_path(dir.path());
    dir.write("device-token", kToken);
    EXPECT_EQ(vv::token::load_token(store, legacy), kToken);
    EXPECT_TRUE(fs::exists(legacy)) << "kept for the next attempt";
    auto saved = vv::token::save_token(store, legacy, kOther);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), vv::token::kKeyringWriteFailedText);
    EXPECT_TRUE(vv::token::clear_token(store, legacy).ok()) << "nothing to delete counts as deleted";
    EXPECT_FALSE(fs::exists(legacy));
}

// Runs where no session bus can be reached.
TEST(NoSessionBus, EveryOperationFailsAndTheBodiesFallBackToTheLegacyFile) {
    SystemTokenStore store;
    EXPECT_FALSE(store.get().ok());
    EXPECT_FALSE(store.set(kToken).ok());
    EXPECT_FALSE(store.remove().ok());

    TempFolder dir;
    const auto legacy = vv::token::legacy_token_path(dir.path());
    dir.write("device-token", kToken + "\n");
    EXPECT_EQ(vv::token::load_token(store, legacy), kToken);
    EXPECT_TRUE(fs::exists(legacy)) << "neither migrated nor deleted";
    auto saved = vv::token::save_token(store, legacy, kOther);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), vv::token::kKeyringWriteFailedText);
    EXPECT_TRUE(fs::exists(legacy)) << "no file fallback: nothing is written anywhere else";
    EXPECT_EQ(*vv::token::read_legacy(legacy), kToken) << "the legacy file is not rewritten";
    auto cleared = vv::token::clear_token(store, legacy);
    EXPECT_FALSE(cleared.ok()) << "the store's error";
    EXPECT_FALSE(fs::exists(legacy)) << "the file is deleted all the same";
}

} // namespace
