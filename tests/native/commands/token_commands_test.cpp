// token_get, token_set and token_clear through the dispatcher, over the in-memory store.
#include "call_probe.hpp"
#include "lib/commands/invoke.hpp"
#include "services_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using vv::commands::invoke_guard;
using vv::testing::CallProbe;
using vv::testing::rejected;
using vv::testing::resolved;

// Drives the token commands from invoke_guard down to the in-memory store and compares the exact
// envelopes that come back. Every call waits for its answer, so a test can read the store or the
// folder straight afterwards.
const std::string kToken = "Qm9sYS1kZS1iZXJsaW0tZXN0YS1lLWEtc2Vzc2FvLTE";

class TokenCommands : public vv::testing::ServicesFixture {
protected:
    // The wait makes calls strictly sequential. If no answer comes, the text "no answer" makes the
    // comparison fail readably instead of dereferencing an empty result.
    std::string call(const std::string& name, vv::fw::CommandArgs args = vv::json::object()) {
        CallProbe probe;
        auto request = probe.request(name, std::move(args));
        EXPECT_TRUE(invoke_guard(request, services));
        auto answer = probe.wait();
        return answer ? answer->envelope : "no answer";
    }
    std::filesystem::path legacy() const { return data_dir.path() / "device-token"; }
};

TEST_F(TokenCommands, SetGetAndClearTheSession) {
    EXPECT_EQ(call("token_get"), resolved("null"));
    EXPECT_EQ(call("token_set", vv::json{{"token", kToken}}), resolved("null"));
    EXPECT_EQ(store.entry, kToken);
    EXPECT_EQ(call("token_get"), resolved("\"" + kToken + "\""));
    EXPECT_EQ(call("token_clear"), resolved("null"));
    EXPECT_FALSE(store.entry);
    EXPECT_EQ(call("token_get"), resolved("null"));
    EXPECT_EQ(call("token_clear"), resolved("null")) << "nothing to clear is done";
}

TEST_F(TokenCommands, TheBodiesSentencesReachThePageUnchanged) {
    // The store still works at this point, so the text comes from the check of the token and not
    // from a failed write.
    EXPECT_EQ(call("token_set", vv::json{{"token", "curto"}}), rejected("Sessão inválida."));
    store.fail_set = true;
    EXPECT_EQ(
        call("token_set", vv::json{{"token", kToken}}),
        rejected(
            "Não foi possível guardar a sessão no porta-chaves do sistema. Desbloqueia o porta-chaves (ou "
            "o Gestor de Credenciais no Windows) e tenta novamente."));
    store.fail_remove = true;
    EXPECT_EQ(call("token_clear"), rejected("store refused the delete"));
}

TEST_F(TokenCommands, TheLegacyFileInTheApplicationDataFolderIsMigrated) {
    // The line ending must be stripped: the answer and the stored entry below are the bare token.
    // The file is gone afterwards, so the store holds the only copy.
    vv::testing::write_text(legacy(), kToken + "\r\n");
    EXPECT_EQ(call("token_get"), resolved("\"" + kToken + "\""));
    EXPECT_EQ(store.entry, kToken);
    EXPECT_FALSE(std::filesystem::exists(legacy()));
}

TEST_F(TokenCommands, AnUnknownApplicationDataFolderRejectsEveryTokenCommand) {
    // The services hold a function that reads app_data at each call, so assigning it after they
    // were built still takes effect.
    app_data = vv::error("unknown path");
    EXPECT_EQ(call("token_get"), rejected("unknown path"));
    EXPECT_EQ(call("token_set", vv::json{{"token", kToken}}), rejected("unknown path"));
    EXPECT_EQ(call("token_clear"), rejected("unknown path"));
    // The folder is resolved before the store is touched, even for a valid token.
    EXPECT_EQ(store.gets + store.sets + store.removes, 0);
}

} // namespace
