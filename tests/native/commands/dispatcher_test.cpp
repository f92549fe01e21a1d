// The guard and the dispatcher: who is refused, which names are known, where each command runs, and that
// every call the dispatcher takes is answered once.
#include "call_probe.hpp"
#include "lib/commands/command_table.hpp"
#include "lib/commands/invoke.hpp"
#include "services_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using vv::commands::find_command;
using vv::commands::invoke_dispatcher;
using vv::commands::invoke_guard;
using vv::commands::Runs;
using vv::testing::CallProbe;
using vv::testing::rejected;
using vv::testing::resolved;

// Sends commands through invoke_guard or invoke_dispatcher and reads the outcome from a CallProbe,
// which counts the answers and can wait for one. The fixture is built anew for each test, so flags
// and entries set on its store don't reach the next one. The CommandTable cases need no services,
// because they ask find_command alone. An in-place command can be checked as soon as the call
// returns, while a task command has to be waited for, since its answer comes from another thread.
class Dispatcher : public vv::testing::ServicesFixture {};

TEST_F(Dispatcher, TheGuardRefusesTaskBrowserWindowsWhateverTheCommand) {
    struct Case {
        const char* label;
        bool refused;
    };
    // The refusal follows the exact, case-sensitive prefix "work-". An empty suffix still counts,
    // so "work-" is refused, while "work", "Work-1" and "network-1" get through.
    const std::vector<Case> cases = {
        {"work-1", true}, {"work-42", true}, {"work-", true},      {"work-x", true},
        {"work", false},  {"Work-1", false}, {"WORK-1", false},    {"main", false},
        {"", false},      {"wor", false},    {"network-1", false},
    };
    for (const auto& c : cases) {
        // One name that succeeds, one that fails on its arguments and one that is unknown. A
        // refused label gets the same rejection for all three. The branches below wrap name in
        // std::string so that == compares text and not pointers.
        for (const char* name : {"sync_window_chrome", "code_list_dir", "no_such_command"}) {
            SCOPED_TRACE(std::string(c.label) + " calls " + name);
            CallProbe probe;
            auto request = probe.request(name, vv::json::object(), c.label);
            const bool handled = invoke_guard(request, services);
            if (c.refused) {
                EXPECT_TRUE(handled);
                // Counted before any wait, so the refusal has to be settled by the time
                // invoke_guard returns.
                ASSERT_EQ(probe.answers(), 1);
                EXPECT_EQ(probe.wait()->envelope, rejected("VornWork browser has no app command access"));
            } else if (std::string(name) == "sync_window_chrome") {
                EXPECT_TRUE(handled);
                EXPECT_EQ(probe.wait()->envelope, resolved("null"));
            } else if (std::string(name) == "code_list_dir") {
                // The return value says that the call was answered, not that it succeeded: the
                // empty argument object has no root, yet handled is true.
                EXPECT_TRUE(handled);
                EXPECT_EQ(probe.wait()->envelope,
                          rejected("invalid args `root` for command `code_list_dir`: command code_list_dir "
                                   "missing required key root"));
            } else {
                EXPECT_FALSE(handled) << "left to the framework's not-found answer";
                EXPECT_EQ(probe.answers(), 0);
                EXPECT_TRUE(request.responder) << "the framework can still answer it";
            }
        }
    }
}

TEST(CommandTable, TheTwentyNamesAndWhereEachRuns) {
    // A new command needs its own row here, because the loop below looks up only the names in this
    // list.
    const std::vector<std::pair<const char*, Runs>> commands = {
        {"token_get", Runs::task},
        {"token_set", Runs::task},
        {"token_clear", Runs::task},
        {"code_list_dir", Runs::in_place},
        {"code_read_file", Runs::in_place},
        {"code_write_file", Runs::in_place},
        {"code_run_command", Runs::task},
        {"code_cancel_command", Runs::in_place},
        {"code_environment", Runs::in_place},
        {"code_computer_info", Runs::in_place},
        {"code_pick_project", Runs::task},
        {"code_forget_project", Runs::in_place},
        {"code_project_approved", Runs::in_place},
        {"sync_window_chrome", Runs::in_place},
        {"work_start", Runs::task},
        {"work_observe", Runs::task},
        {"work_navigate", Runs::task},
        {"work_prepare", Runs::task},
        {"work_decide", Runs::task},
        {"work_stop", Runs::task},
    };
    for (const auto& [name, runs] : commands) {
        SCOPED_TRACE(name);
        const auto* entry = find_command(name);
        // find_command returns a null pointer for an unknown name, so this must stop the test
        // before the entry is read.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, name);
        EXPECT_EQ(entry->runs, runs);
    }
}

TEST(CommandTable, NearMissesAreUnknown) {
    // The elements are std::string so that the entry with an embedded zero byte keeps its explicit
    // length of 10. Passed as a plain C string it would end after nine bytes and equal token_get.
    for (const std::string& name : {
             std::string("token_get "), // 10 bytes: compared with work_start only
             std::string(" token_get"),
             std::string("Token_get"),
             std::string("TOKEN_GET"),
             std::string("token_ge"),
             std::string("code_project_approve"), // 20 bytes: no name has that length
             std::string("code_project_approvedd"),
             std::string("token_get\0", 10),
             std::string(""),
             std::string(200, 'x'),
             std::string("plugin:app|version"),
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(find_command(name), nullptr);
    }
}

// All but code_project_approve are as long as a real command: the three ten-byte names match
// work_start and "code_list_dir " matches code_read_file. The length alone therefore can't settle
// the lookup.
TEST_F(Dispatcher, UnknownNamesAreLeftToTheFramework) {
    for (const char* name :
         {"token_get ", "code_project_approve", "code_list_dir ", "work_stop ", "work_decid"}) {
        SCOPED_TRACE(name);
        CallProbe probe;
        auto request = probe.request(name);
        EXPECT_FALSE(invoke_dispatcher(request, services));
        // A dispatcher that moved the request out before looking up the name would fail here, and
        // the framework would have nothing left to answer with.
        EXPECT_EQ(request.name, name) << "the request is not taken";
        EXPECT_TRUE(request.responder);
        EXPECT_EQ(probe.answers(), 0);
    }
}

TEST_F(Dispatcher, InPlaceCommandsAnswerBeforeReturningAndTaskCommandsOnThePool) {
    CallProbe in_place;
    auto chrome = in_place.request("sync_window_chrome");
    EXPECT_TRUE(invoke_dispatcher(chrome, services));
    // The count is read before wait(), otherwise an answer arriving late from a pool thread would
    // pass as well.
    ASSERT_EQ(in_place.answers(), 1) << "settled before the dispatcher returned";
    EXPECT_EQ(in_place.wait()->thread, std::this_thread::get_id());

    CallProbe task;
    auto get = task.request("token_get");
    EXPECT_TRUE(invoke_dispatcher(get, services));
    EXPECT_FALSE(get.responder) << "the task owns the request";
    // Waiting also keeps the probe in scope until the pool thread has delivered its answer.
    const auto answer = task.wait();
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->thread, std::this_thread::get_id());
    EXPECT_EQ(answer->envelope, resolved("null"));
}

TEST_F(Dispatcher, SyncWindowChromeAnswersNullWhateverItIsSent) {
    // An empty object, an object with an unrelated key, an empty array, null and raw bytes: none
    // of them may lead to an argument error, unlike the commands that read keys.
    for (const vv::fw::CommandArgs& args :
         std::vector<vv::fw::CommandArgs>{vv::json::object(), vv::json{{"theme", "dark"}}, vv::json::array(),
                                          vv::json(nullptr), vv::fw::RawBody{{1, 2, 3}, {}}}) {
        CallProbe probe;
        auto request = probe.request("sync_window_chrome", args);
        EXPECT_TRUE(invoke_dispatcher(request, services));
        EXPECT_EQ(probe.wait()->envelope, resolved("null"));
    }
}

TEST_F(Dispatcher, ATaskCommandsArgumentErrorComesFromTheTaskAndTheBodyNeverRuns) {
    struct Case {
        vv::fw::CommandArgs args;
        std::string text;
    };
    const std::string prefix = "invalid args `token` for command `token_set`: ";
    // Keys are matched by exact case, so "Token" counts as missing, and so does any key in an
    // array. A null value is different: the key is there, and the error is about its type. A raw
    // byte body gets a message of its own.
    const std::vector<Case> cases = {
        {vv::json::object(), prefix + "command token_set missing required key token"},
        {vv::json{{"Token", "x"}}, prefix + "command token_set missing required key token"},
        {vv::json{{"token", nullptr}}, prefix + "invalid type: null, expected a string"},
        {vv::json{{"token", 12345}}, prefix + "invalid type: an integer, expected a string"},
        {vv::json::array(), prefix + "command token_set missing required key token"},
        {vv::fw::RawBody{{'t', 'o', 'k'}, {}},
         prefix + "command token_set expected a value for key token but the IPC call used a bytes payload"},
    };
    for (const auto& c : cases) {
        CallProbe probe;
        auto request = probe.request("token_set", c.args);
        // True even for bad arguments: the dispatcher has taken the request by then, and the
        // rejection follows through the probe.
        EXPECT_TRUE(invoke_dispatcher(request, services));
        EXPECT_EQ(probe.wait()->envelope, rejected(c.text));
    }
    // All the cases share this store and each was waited for, so one zero covers them all.
    EXPECT_EQ(store.sets, 0);
}

// The exception is raised on a pool thread, where the caller has no way to catch it. It has to
// come back as a rejection envelope, or the call would stay unanswered.
TEST_F(Dispatcher, ABodyThatThrowsIsRejectedWithItsText) {
    store.throw_on_get = true;
    CallProbe probe;
    auto request = probe.request("token_get");
    EXPECT_TRUE(invoke_dispatcher(request, services));
    EXPECT_EQ(probe.wait()->envelope, rejected("store exploded"));
}

TEST_F(Dispatcher, ManyCallsInFlightAreEachAnsweredOnce) {
    store.entry = "Qm9sYS1kZS1iZXJsaW0tZXN0YS1lLWEtc2Vzc2FvLTE";
    // Sized once and not resized afterwards, so each probe keeps its address while calls are in
    // flight.
    std::vector<CallProbe> probes(64);
    for (auto& probe : probes) {
        // Vector storage is contiguous, so the pointer difference is the index: even probes send
        // token_get and odd ones sync_window_chrome, 32 of each.
        const bool task = (&probe - probes.data()) % 2 == 0;
        // This local request is gone at the end of the iteration, perhaps before its task has run,
        // which works only because the task takes ownership of it.
        auto request = probe.request(task ? "token_get" : "sync_window_chrome");
        EXPECT_TRUE(invoke_guard(request, services));
    }
    for (auto& probe : probes) {
        ASSERT_TRUE(probe.wait());
    }
    // Counted in a second pass, after all 64 calls have answered, which gives a duplicate answer
    // more time to show up than a check right after each wait.
    for (auto& probe : probes) {
        EXPECT_EQ(probe.answers(), 1);
    }
}

} // namespace
