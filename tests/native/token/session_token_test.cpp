/*
 * Checks how load_token, save_token, clear_token and read_legacy divide one session token between
 * a store and an older plain file, with the fake store in place of a keyring and a temporary
 * folder for the file. The table tests prepare both places for a row, make one call, then compare
 * the result with what is left in each place. gtest builds the fixture anew for each test but not
 * for each row, so every loop over the fixture begins by undoing what the row before it left.
 */
#include "fake_token_store.hpp"
#include "support/temp_folder.hpp"
#include "token/legacy_token_file.hpp"
#include "token/session_token.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vv::testing::FakeTokenStore;
using vv::testing::TempFolder;

// Tokens as the sign-in produces them: 43 characters of letters, digits, "_" and "-".
const std::string kToken = "Qm9sYS1kZS1iZXJsaW0tZXN0YS1lLWEtc2Vzc2FvLTE";
const std::string kOther = "T3V0cmEtc2Vzc2FvLWRlLW91dHJvLWRpc3Bvc2l0aXZ";

class SessionTokenTest : public ::testing::Test {
protected:
    fs::path legacy() const { return vv::token::legacy_token_path(dir.path()); }
    // symlink_status does not follow links, so a link whose target is gone would still count as a
    // file that is there.
    bool legacy_exists() const { return fs::exists(fs::symlink_status(legacy())); }
    void write_legacy(std::string_view bytes) const { dir.write("device-token", bytes); }
    // A folder where the file should be: reading it gives nothing and deleting it fails.
    void make_legacy_undeletable() const {
        fs::create_directory(legacy());
        // std::filesystem::remove deletes an empty directory; the child makes that call fail too.
        vv::testing::write_text(legacy() / "keep", "x");
    }

    TempFolder dir;
    FakeTokenStore store;
};

TEST_F(SessionTokenTest, LoadAnswersTheStoredTokenOrMovesTheLegacyOneIntoTheStore) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool get_fails;
        bool set_fails;
        std::optional<std::string> legacy; // file bytes; none: no file
        std::optional<std::string> answer;
        // Compared with the raw entry, so a row whose answer is trimmed can still expect the white
        // space here.
        std::optional<std::string> stored_after;
        bool legacy_after;
    };
    // An entry that is present decides alone, even one of white space, and a legacy file beside it
    // goes. The file is consulted when the entry is missing or the store fails. With an empty
    // store and kToken plus a line break in the file, 44 bytes are read, 43 are answered and
    // stored, and the file is deleted.
    const std::vector<Case> cases = {
        {"nothing anywhere", {}, false, false, {}, {}, {}, false},
        {"legacy token with a line break is migrated trimmed",
         {},
         false,
         false,
         kToken + "\n",
         kToken,
         kToken,
         false},
        {"legacy token in Unicode white space",
         {},
         false,
         false,
         "\xC2\xA0 " + kToken + " \xE3\x80\x80\r\n",
         kToken,
         kToken,
         false},
        {"legacy file not UTF-8 is absent and stays", {}, false, false, "\xFF" + kToken, {}, {}, true},
        {"blank legacy file stays", {}, false, false, " \n\t", {}, {}, true},
        {"legacy text that is no token is not migrated", {}, false, false, "not a token!\n", {}, {}, true},
        {"store refuses the migration: answered, file stays", {}, false, true, kToken, kToken, {}, true},
        {"stored token wins and the legacy file goes", kToken, false, false, kOther, kToken, kToken, false},
        {"stored token is trimmed but not rewritten",
         " " + kToken + "\n",
         false,
         false,
         {},
         kToken,
         " " + kToken + "\n",
         false},
        {"white space only is no token, the legacy file goes",
         " \n ",
         false,
         false,
         kOther,
         {},
         " \n ",
         false},
        {"stored text that is no token answers null",
         "bad token!",
         false,
         false,
         {},
         {},
         "bad token!",
         false},
        {"store unavailable: the legacy token, nothing changed",
         {},
         true,
         false,
         kToken + "\n",
         kToken,
         {},
         true},
        {"store unavailable and no file", {}, true, false, {}, {}, {}, false},
        {"store unavailable and a legacy text that is no token", {}, true, false, "short", {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to precede the seeding, because reset also clears entry and the switches. It zeroes
        // sets too, so the count checked below is this row's alone.
        store.reset();
        store.entry = c.stored;
        store.fail_get = c.get_fails;
        store.fail_set = c.set_fails;
        // Several rows leave their file in place; removing a missing one is not an error.
        fs::remove(legacy());
        if (c.legacy) {
            write_legacy(*c.legacy);
        }

        EXPECT_EQ(vv::token::load_token(store, legacy()), c.answer);
        // Read from the field and not through get, so it also works while fail_get is on.
        EXPECT_EQ(store.entry, c.stored_after);
        EXPECT_EQ(legacy_exists(), c.legacy_after);
        if (c.get_fails) {
            EXPECT_EQ(store.sets, 0) << "nothing is migrated while the store fails";
        }
    }
}

TEST_F(SessionTokenTest, OnlyTokensOfTwentyTo256AlphabetBytesAreStored) {
    struct Case {
        std::string token;
        bool storable;
    };
    // The limits are tried from both sides: 19 and 20, 256 and 257 bytes. The other refused texts,
    // apart from the empty one, have an allowed length, so only their content can be the reason:
    // 10 + 1 + 10 is 21 bytes with a zero byte inside. The row starting "AZaz09-_" is 8 + 12 = 20
    // bytes, the shortest length that passes.
    const std::vector<Case> cases = {
        {std::string(19, 'a'), false},
        {std::string(20, 'a'), true},
        {std::string(256, 'Z'), true},
        {std::string(257, 'Z'), false},
        {"", false},
        {kToken, true},
        {"AZaz09-_" + std::string(12, 'x'), true},
        {kToken + ".", false},
        {kToken + "=", false},
        {kToken + "+", false},
        {kToken + " ", false},
        {kToken + "\n", false},
        {kToken + "\xC3\xA9", false},
        {std::string(10, 'a') + '\0' + std::string(10, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        store.reset();
        // Present in every row, so that both outcomes show on it: gone after a save, kept after a
        // refusal.
        write_legacy(kOther);
        auto saved = vv::token::save_token(store, legacy(), c.token);
        if (c.storable) {
            EXPECT_TRUE(saved.ok());
            EXPECT_EQ(store.entry, c.token);
            EXPECT_FALSE(legacy_exists());
        } else {
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error(), "Sessão inválida.");
            // The fake would accept this text, so zero calls shows that the check comes before the
            // store.
            EXPECT_EQ(store.sets, 0);
            EXPECT_TRUE(legacy_exists()) << "an invalid token touches nothing";
        }
    }
}

TEST_F(SessionTokenTest, SaveFailuresAndTheLegacyFile) {
    store.fail_set = true;
    write_legacy(kOther);
    auto refused = vv::token::save_token(store, legacy(), kToken);
    ASSERT_FALSE(refused.ok());
    // The store's own "store refused the write" is replaced by this text, whereas clear_token
    // passes the store's error on.
    EXPECT_EQ(refused.error(), "Não foi possível guardar a sessão no porta-chaves do sistema. Desbloqueia o "
                               "porta-chaves (ou o Gestor de Credenciais no Windows) e tenta novamente.");
    EXPECT_TRUE(legacy_exists()) << "the file goes only after a successful write";

    store.fail_set = false;
    // The refused save left a regular file here, which must go before a folder can take its name.
    fs::remove(legacy());
    make_legacy_undeletable();
    EXPECT_TRUE(vv::token::save_token(store, legacy(), kToken).ok()) << "a file that cannot go is ignored";
    EXPECT_EQ(store.entry, kToken);
}

TEST_F(SessionTokenTest, ClearDeletesBothAndAnEntryFailureWins) {
    struct Case {
        const char* name;
        bool entry;
        bool file;
        // Not combined with file in the rows, since both would need the same path.
        bool undeletable_file;
        bool remove_fails;
        std::optional<std::string> failure;
    };
    const std::vector<Case> cases = {
        {"neither entry nor file", false, false, false, false, {}},
        {"entry and file", true, true, false, false, {}},
        {"entry cannot be deleted", true, true, false, true, "store refused the delete"},
        {"file cannot be deleted", true, false, true, false, "Is a directory (os error 21)"},
        {"both fail: the store's text", true, false, true, true, "store refused the delete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        // An earlier row can leave the folder with its child, which a plain remove could not
        // delete.
        fs::remove_all(legacy());
        if (c.entry) {
            store.entry = kToken;
        }
        if (c.file) {
            write_legacy(kOther);
        }
        if (c.undeletable_file) {
            make_legacy_undeletable();
        }
        store.fail_remove = c.remove_fails;

        auto cleared = vv::token::clear_token(store, legacy());
        EXPECT_EQ(cleared.ok(), !c.failure);
        if (c.failure) {
            EXPECT_EQ(cleared.error(), *c.failure);
        }
        EXPECT_EQ(store.removes, 1) << "the entry is always tried";
        // Holds because each row with remove_fails also seeds an entry; elsewhere the entry is
        // gone or never existed.
        EXPECT_EQ(store.entry.has_value(), c.remove_fails);
        // This includes the row whose store refuses, so a failed entry deletion does not keep the
        // file.
        if (c.file) {
            EXPECT_FALSE(legacy_exists());
        }
    }
}

TEST_F(SessionTokenTest, OnlyASmallRegularFileIsReadAsTheLegacyToken) {
    // The target holds a valid token, so an empty answer can only come from refusing the link.
    dir.write("real-token", kToken);
    fs::create_symlink(dir.path() / "real-token", legacy());
    EXPECT_EQ(vv::token::read_legacy(legacy()), std::nullopt) << "a link";
    fs::remove(legacy());

    // A blocking open for reading would wait for a writer that never comes, so breaking this rule
    // shows as a hang.
    ASSERT_EQ(::mkfifo(legacy().c_str(), 0600), 0);
    EXPECT_EQ(vv::token::read_legacy(legacy()), std::nullopt) << "a FIFO, without waiting for a writer";
    fs::remove(legacy());

    // 71,680 spaces and 43 token bytes. Trimming would leave a valid token, so the size alone
    // explains the empty answer.
    write_legacy(std::string(70 * 1024, ' ') + kToken);
    EXPECT_EQ(vv::token::read_legacy(legacy()), std::nullopt) << "far too large to be a token";

    write_legacy(kToken);
    EXPECT_EQ(vv::token::read_legacy(legacy()), kToken);
    EXPECT_EQ(vv::token::read_legacy(dir.path() / "missing"), std::nullopt);
}

TEST(UnicodeTrim, StripsEveryWhiteSpaceCodePointAtTheEndsOnly) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // White space between other characters stays, as in "a b", and a text of nothing else shrinks
    // to the empty string.
    for (const auto& c : std::vector<Case>{
             {"\t\n\v\f\r tok \t", "tok"},
             {"\xC2\x85tok\xE2\x80\xA8", "tok"},
             {"\xE3\x80\x80tok\xE2\x81\x9F", "tok"},
             {"\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xAF"
              "a b\xE2\x80\xA9",
              "a b"},
             {"tok\xE2\x80\x8B", "tok\xE2\x80\x8B"}, // a zero-width space is not white space
             {"\xC2\xA0", ""},
             {"", ""},
         }) {
        EXPECT_EQ(vv::token::trim_unicode_whitespace(c.text), c.trimmed);
    }
}

TEST_F(SessionTokenTest, NoTokenReachesStandardErrorOrOutput) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    write_legacy(kToken + "\n");
    (void)vv::token::load_token(store, legacy());
    // The switches go on after the load, so the three calls pass through a successful migration, a
    // refused write and a refused delete.
    store.fail_set = true;
    (void)vv::token::save_token(store, legacy(), kOther);
    store.fail_remove = true;
    (void)vv::token::clear_token(store, legacy());
    // Fetching the text also ends the capture, so it comes before the checks, whose failure
    // messages would otherwise be swallowed.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(kToken), std::string::npos);
    EXPECT_EQ(err.find(kOther), std::string::npos);
    EXPECT_EQ(out.find(kToken), std::string::npos);
}

} // namespace
