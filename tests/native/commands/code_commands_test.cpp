// The Vorn Code commands through the guard and the dispatcher: their argument types, where each runs, and the
// bodies' answers as the page receives them. The bodies themselves are tested with their own module.
#include "call_probe.hpp"
#include "code_fixture.hpp"
#include "lib/commands/invoke.hpp"
#include "services_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using vv::json;
using vv::code::testing::read_text;
using vv::code::testing::ScopedEnv;
using vv::code::testing::write_text;
using vv::commands::invoke_guard;
using vv::testing::CallProbe;
using vv::testing::rejected;
using vv::testing::resolved;
namespace fs = std::filesystem;

// The expected refusal when a command names a root outside the approved projects. It is spelled
// out here, so a changed text fails the test.
const std::string kNoAccess =
    "O Vorn Code não tem acesso a esta pasta. Escolhe-a no seletor de pastas para a autorizar.";

std::string invalid(const std::string& key, const std::string& command, const std::string& reason) {
    return "invalid args `" + key + "` for command `" + command + "`: " + reason;
}

std::string missing(const std::string& key, const std::string& command) {
    return invalid(key, command, "command " + command + " missing required key " + key);
}

// The answers are compared as raw JSON text, so a string value needs its quotes and escapes. A
// line break inside the text, for instance, becomes a backslash and an n.
std::string quoted(const std::string& text) {
    return json(text).dump();
}

// A private data folder with one approved project, approved through the dispatcher and the folder picker.
class CodeCommands : public vv::testing::ServicesFixture {
protected:
    // Members are set up in the order they are declared, not as listed here: `m_folder` first,
    // then the paths built from it, and the environment last. Both variables point into the
    // temporary folder before a command runs, which keeps the tests away from the user's own saved
    // projects.
    CodeCommands()
        : tmp(m_folder.path()), proj(tmp / "proj"), m_home("HOME", (tmp / "home").string()),
          m_data_home("XDG_DATA_HOME", (tmp / "data").string()) {
        fs::create_directories(proj / "src");
        fs::create_directories(tmp / "outside");
        write_text(proj / "src" / "main.cpp", "int main() {}\n");
        write_text(tmp / "outside" / "secret.txt", "fora\n");
        // Answers with whatever `picked` holds at the time of the call, so a test must set it
        // before starting the command. Picks run on the pool, so `dialogs` may be read only once
        // the answer has been waited for.
        services.folder_dialog = [this](const vv::code::FolderDialogRequest& request) {
            dialogs.push_back(request);
            return vv::Result<std::optional<fs::path>>(picked);
        };
    }

    // Approves `proj` through the real pick command. This is done here and not in the constructor
    // because fatal assertions need a void function. Afterwards `dialogs` is emptied and `picked`
    // reset, so a test starts with no recorded requests and a dialog that acts as cancelled.
    void SetUp() override {
        picked = proj;
        ASSERT_EQ(call("code_pick_project"), resolved(quoted(proj.string())));
        dialogs.clear();
        picked.reset();
    }

    // Sends the call and answers the page's envelope.
    std::string call(const std::string& name, vv::fw::CommandArgs args = json::object(),
                     const std::string& label = "main") {
        CallProbe probe = start(name, std::move(args), label);
        auto answer = probe.wait();
        // The fallback text matches no envelope, so a lost answer fails the caller's comparison
        // with a readable message.
        return answer ? answer->envelope : "no answer";
    }

    // Sends the call; the answer may come later.
    CallProbe start(const std::string& name, vv::fw::CommandArgs args = json::object(),
                    const std::string& label = "main") {
        // The probe may be returned by value and the answer may come later, because the responder
        // shares the probe's state instead of pointing at this local object.
        CallProbe probe;
        auto request = probe.request(name, std::move(args), label);
        // True means that the guard took the call, not that the command succeeded; refusals arrive
        // through the responder. The check is non-fatal because this function returns a value.
        EXPECT_TRUE(invoke_guard(request, services));
        return probe;
    }

    bool registered(const std::string& run_id) {
        // Ignores poisoning because the tests only look at the table. The guard is held until the
        // return, so the lookup cannot overlap a run being added or removed.
        auto guard = code_state->runs.lock_ignoring_poison();
        return guard->count(run_id) != 0;
    }

    std::size_t run_count() {
        auto guard = code_state->runs.lock_ignoring_poison();
        return guard->size();
    }

private:
    // Must stay above `tmp` and `proj`, which are built from its path. It is also destroyed after
    // them and after the environment settings below.
    vv::testing::TempFolder m_folder{"vv-code"};

protected:
    const fs::path tmp;
    const fs::path proj;
    // The dialog's next answer; empty stands for a cancelled dialog.
    std::optional<fs::path> picked;
    std::vector<vv::code::FolderDialogRequest> dialogs;

private:
    ScopedEnv m_home;
    ScopedEnv m_data_home;
};

// Waits up to ten seconds for a file the command under test creates.
bool appears(const fs::path& file) {
    // 1000 rounds of 10 ms give the ten seconds. The loop also ends when time is up, so the file
    // is checked once more for the answer.
    for (int i = 0; i < 1000 && !fs::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(file);
}

// Besides the refusal texts, the test looks for side effects: a file, a registered run, a dialog
// or a lost approval would show that a body had started despite its bad arguments.
TEST_F(CodeCommands, ABadArgumentIsRefusedBeforeAnythingRuns) {
    const std::string root = proj.string();
    // Leaves a file named `ran` in the project if a command is run after all. The write rows use
    // the same name, so one check at the end covers both.
    const std::string touch = "touch ran";
    struct Case {
        const char* command;
        vv::fw::CommandArgs args;
        std::string text;
    };
    const std::string unsigned64 = ", expected an unsigned 64-bit integer";
    const std::vector<Case> cases = {
        {"code_run_command",
         json{{"root", root}, {"command", touch}, {"runId", "r-1"}, {"timeoutMs", 1500.5}},
         invalid("timeoutMs", "code_run_command", "invalid type: a floating point number" + unsigned64)},
        {"code_run_command", json{{"root", root}, {"command", touch}, {"runId", "r-1"}, {"timeoutMs", -1}},
         invalid("timeoutMs", "code_run_command", "invalid type: a negative integer" + unsigned64)},
        {"code_run_command", json{{"root", root}, {"command", touch}, {"timeoutMs", "1500"}},
         invalid("timeoutMs", "code_run_command", "invalid type: a string" + unsigned64)},
        {"code_run_command", json{{"root", root}, {"command", touch}, {"runId", 7}},
         invalid("runId", "code_run_command", "invalid type: an integer, expected a string")},
        {"code_run_command", json{{"root", root}}, missing("command", "code_run_command")},
        // Keys are read in the table's order: the first bad one is named.
        {"code_run_command", json{{"root", 1}, {"command", 2}},
         invalid("root", "code_run_command", "invalid type: an integer, expected a string")},
        {"code_run_command", vv::fw::RawBody{{'l', 's'}, {}},
         invalid(
             "root", "code_run_command",
             "command code_run_command expected a value for key root but the IPC call used a bytes payload")},
        {"code_cancel_command", json::object(), missing("runId", "code_cancel_command")},
        {"code_cancel_command", json{{"runId", nullptr}},
         invalid("runId", "code_cancel_command", "invalid type: null, expected a string")},
        {"code_cancel_command", json{{"runid", "r-1"}}, missing("runId", "code_cancel_command")},
        {"code_write_file", json{{"root", root}, {"path", "ran"}}, missing("contents", "code_write_file")},
        {"code_write_file", json{{"root", root}, {"path", "ran"}, {"contents", 3}},
         invalid("contents", "code_write_file", "invalid type: an integer, expected a string")},
        {"code_list_dir", json{{"root", root}}, missing("path", "code_list_dir")},
        {"code_read_file", json{{"root", nullptr}, {"path", "src/main.cpp"}},
         invalid("root", "code_read_file", "invalid type: null, expected a string")},
        {"code_forget_project", json::array(), missing("root", "code_forget_project")},
        {"code_project_approved", json{{"root", json::array()}},
         invalid("root", "code_project_approved", "invalid type: an array, expected a string")},
        {"code_pick_project", json{{"suggested", 3}},
         invalid("suggested", "code_pick_project", "invalid type: an integer, expected a string")},
    };
    for (const auto& c : cases) {
        // A bytes payload has no JSON text to show, and asking the variant for its JSON would
        // throw, so the trace prints a plain word for it.
        SCOPED_TRACE(std::string(c.command) + " " +
                     (std::holds_alternative<json>(c.args) ? std::get<json>(c.args).dump() : "bytes"));
        EXPECT_EQ(call(c.command, c.args), rejected(c.text));
    }
    EXPECT_FALSE(fs::exists(proj / "ran")) << "no command ran and no file was written";
    EXPECT_EQ(run_count(), 0u) << "no cancel flag was registered or set";
    EXPECT_TRUE(dialogs.empty()) << "no dialog opened";
    // The row for `code_forget_project` passed an array instead of an object. The project must
    // still be approved after it.
    EXPECT_EQ(call("code_project_approved", json{{"root", root}}), resolved("true"))
        << "nothing was forgotten";
}

TEST_F(CodeCommands, AnAbsentOrNullTimeOutIsTheDefaultNotTheSmallest) {
    // Longer than the smallest time-out (1 s), far shorter than the default.
    const std::string command = "sleep 1.3; echo fim";
    const std::string finished =
        R"({"code":0,"stdout":"fim\n","stderr":"","timedOut":false,"cancelled":false})";
    struct Case {
        json args;
        bool timed_out;
    };
    // An absent and a null time-out let the 1.3 s sleep finish. A time-out of 0 is a real value,
    // raised to the smallest one of 1 s, so that run is stopped about 0.3 s before the echo and
    // its output stays empty.
    std::vector<Case> cases = {
        {json{{"root", proj.string()}, {"command", command}}, false},
        {json{{"root", proj.string()}, {"command", command}, {"timeoutMs", nullptr}, {"runId", nullptr}},
         false},
        {json{{"root", proj.string()}, {"command", command}, {"timeoutMs", 0}}, true},
    };
    // The runs are all started before the first wait, so their sleeps can overlap instead of
    // adding up. `runs[i]` belongs to `cases[i]`.
    std::vector<CallProbe> runs;
    for (const auto& c : cases) {
        runs.push_back(start("code_run_command", c.args));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].args.dump());
        const auto answer = runs[i].wait();
        ASSERT_TRUE(answer);
        if (cases[i].timed_out) {
            // Only some members are compared for a stopped run, leaving its exit code open.
            const json output = json::parse(answer->envelope)["value"];
            EXPECT_TRUE(output["timedOut"].get<bool>());
            EXPECT_FALSE(output["cancelled"].get<bool>());
            EXPECT_EQ(output["stdout"], "");
        } else {
            EXPECT_EQ(answer->envelope, resolved(finished));
        }
    }
}

TEST_F(CodeCommands, OnlyARunWithARunIdHasACancelFlagWhileItRuns) {
    struct Case {
        json run_id;
        bool flag;
    };
    // The null row is a run without an id: it works as usual but has no entry in the table, so
    // there is nothing by which it could be cancelled.
    const std::vector<Case> cases = {{nullptr, false}, {"corrida-7", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run_id.dump());
        // Both files would be left over from the previous row. An old `started` would end the wait
        // below before the new command runs, and an old `release` would let that command finish at
        // once.
        fs::remove(proj / "started");
        fs::remove(proj / "release");
        CallProbe run = start("code_run_command",
                              json{{"root", proj.string()},
                                   {"command", "touch started; while [ ! -e release ]; do sleep 0.02; done"},
                                   {"runId", c.run_id}});
        // From here the command is known to be running, and it loops until `release` exists. The
        // table can therefore be inspected without a race against the end of the run.
        ASSERT_TRUE(appears(proj / "started"));
        EXPECT_EQ(run_count(), c.flag ? 1u : 0u);
        if (c.flag) {
            EXPECT_TRUE(registered(c.run_id.get<std::string>()));
        }
        write_text(proj / "release", "");
        const auto answer = run.wait();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->envelope,
                  resolved(R"({"code":0,"stdout":"","stderr":"","timedOut":false,"cancelled":false})"));
        // Checked without a further wait, so the entry has to be removed before the answer is
        // sent, not after it.
        EXPECT_EQ(run_count(), 0u) << "the run id is gone once the run has answered";
    }
}

TEST_F(CodeCommands, ASecondCallCancelsTheRunWithTheSameRunId) {
    // `exec` replaces the shell with the sleep, so no extra child process is left between the run
    // and the sleep.
    CallProbe run = start(
        "code_run_command",
        json{{"root", proj.string()}, {"command", "touch started; exec sleep 30"}, {"runId", "corrida-1"}});
    // Cancelling makes sense only once the run is registered, and the file proves that the command
    // has started.
    ASSERT_TRUE(appears(proj / "started"));
    // The member `motivo` is not an argument of the command and must not get in the way.
    CallProbe cancel = start("code_cancel_command", json{{"runId", "corrida-1"}, {"motivo", "parar"}});
    // Counted before any wait: the answer must already be there when the guard returns. A cancel
    // that had to queue on the pool could be stuck behind the very runs it should stop.
    ASSERT_EQ(cancel.answers(), 1) << "answered in place";
    EXPECT_EQ(cancel.wait()->envelope, resolved("null"));
    // The probe's bound is shorter than the sleep: an uncancelled run fails here.
    const auto answer = run.wait();
    ASSERT_TRUE(answer);
    // The run itself was answered from another thread, so a long command does not block the
    // caller.
    EXPECT_NE(answer->thread, std::this_thread::get_id());
    const json output = json::parse(answer->envelope)["value"];
    EXPECT_TRUE(output["cancelled"].get<bool>());
    EXPECT_FALSE(output["timedOut"].get<bool>());
    EXPECT_EQ(run_count(), 0u);
}

TEST_F(CodeCommands, TheBodiesAnswersReachThePageAndUndeclaredMembersAreIgnored) {
    const std::string root = proj.string();
    // "Root" differs from `root` only in case and names the file-system root. If keys matched
    // loosely, it could replace the real root and change the answers below.
    const json extra = {{"extra", true}, {"Root", "/"}};
    // Takes its own copy of the arguments and merges the extra members into it, so the rows stay
    // independent of each other.
    auto with = [&](json args) {
        args.update(extra);
        return args;
    };
    struct Case {
        const char* command;
        json args;
        std::string envelope;
    };
    // The order of the rows matters. The new file is written, along with its missing `docs`
    // folder, before it is read back. Forgetting the unapproved folder answers null, and
    // forgetting `proj` comes last, since the earlier rows need its approval. The command that
    // exits with 3 is still a resolved answer: a non-zero code is a result for the page, not a
    // rejection.
    const std::vector<Case> cases = {
        {"code_list_dir", with({{"root", root}, {"path", "src"}}),
         resolved(R"([{"name":"main.cpp","is_dir":false}])")},
        {"code_read_file", with({{"root", root}, {"path", "src/main.cpp"}}),
         resolved(quoted("int main() {}\n"))},
        {"code_write_file", with({{"root", root}, {"path", "docs/novo.md"}, {"contents", "olá\n"}}),
         resolved("null")},
        {"code_read_file", with({{"root", root}, {"path", "docs/novo.md"}}), resolved(quoted("olá\n"))},
        {"code_list_dir", with({{"root", (tmp / "outside").string()}, {"path", "."}}), rejected(kNoAccess)},
        {"code_read_file", with({{"root", root}, {"path", "../outside/secret.txt"}}),
         rejected("caminho fora do projeto: ../outside/secret.txt")},
        {"code_write_file", with({{"root", root}, {"path", "../outside/new.txt"}, {"contents", "x"}}),
         rejected("caminho fora do projeto: ../outside/new.txt")},
        {"code_run_command", with({{"root", root}, {"command", "echo olá; echo aviso >&2; exit 3"}}),
         resolved(R"({"code":3,"stdout":"olá\n","stderr":"aviso\n","timedOut":false,"cancelled":false})")},
        {"code_run_command", with({{"root", (tmp / "outside").string()}, {"command", "touch ran"}}),
         rejected(kNoAccess)},
        {"code_environment", extra, resolved("true")},
        {"code_project_approved", with({{"root", root + "/src"}}), resolved("true")},
        {"code_project_approved", with({{"root", (tmp / "outside").string()}}), resolved("false")},
        {"code_project_approved", with({{"root", ""}}), resolved("false")},
        {"code_cancel_command", with({{"runId", "nunca-usado"}}), resolved("null")},
        {"code_forget_project", with({{"root", (tmp / "outside").string()}}), resolved("null")},
        {"code_forget_project", with({{"root", root}}), resolved("null")},
        {"code_project_approved", with({{"root", root}}), resolved("false")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
        EXPECT_EQ(call(c.command, c.args), c.envelope);
    }
    EXPECT_EQ(read_text(proj / "docs" / "novo.md"), "olá\n");
    // A rejection text alone would not prove that nothing happened, so the outside folder is
    // checked for both the refused write and the refused command.
    EXPECT_FALSE(fs::exists(tmp / "outside" / "new.txt"));
    EXPECT_FALSE(fs::exists(tmp / "outside" / "ran"));
}

TEST_F(CodeCommands, ComputerInfoNamesThisComputerAndItsPlatform) {
    // Both variables are fixed, so the real name of the machine running the test cannot reach the
    // answer. The `name` argument is ignored.
    ScopedEnv host("HOSTNAME", "estacao-7");
    ScopedEnv computer("COMPUTERNAME", std::nullopt);
    EXPECT_EQ(call("code_computer_info", json{{"name", "outro"}}),
              resolved(R"({"name":"estacao-7","platform":"linux"})"));
}

TEST_F(CodeCommands, OnlyTheMainWindowPicksAProjectAndThePickRunsOnThePool) {
    const fs::path other = tmp / "other";
    fs::create_directories(other);
    struct Case {
        const char* label;
        json args;
        std::optional<fs::path> picked;
        std::string envelope;
        bool dialog;
        std::optional<fs::path> start_folder;
    };
    const std::string main_only = "Apenas a janela principal pode escolher projetos.";
    // The window label must match exactly: a capital letter or a trailing space is refused, and no
    // dialog opens. A suggested folder that is missing or null is no error; the dialog opens
    // without a start folder. Its cancelled answer resolves to null.
    const std::vector<Case> cases = {
        {"main", json{{"suggested", proj.string()}}, other, resolved(quoted(other.string())), true, proj},
        {"main", json{{"suggested", (tmp / "missing").string()}}, std::nullopt, resolved("null"), true, {}},
        {"main", json{{"suggested", nullptr}}, std::nullopt, resolved("null"), true, {}},
        {"settings", json::object(), other, rejected(main_only), false, {}},
        {"Main", json{{"suggested", proj.string()}}, other, rejected(main_only), false, {}},
        {"main ", json::object(), other, rejected(main_only), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.label + "' " + c.args.dump());
        dialogs.clear();
        // Set before the call starts, because the dialog reads it from a pool thread.
        picked = c.picked;
        CallProbe probe = start("code_pick_project", c.args, c.label);
        const auto answer = probe.wait();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->envelope, c.envelope);
        // Holds for the refused rows too: those answers also come from a thread other than the
        // caller's.
        EXPECT_NE(answer->thread, std::this_thread::get_id());
        // Fatal on purpose, because the checks below read `dialogs[0]`, which does not exist if no
        // dialog was opened.
        ASSERT_EQ(dialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(dialogs[0].title, "Escolhe a pasta do projeto");
            EXPECT_EQ(dialogs[0].parent_label, "main");
            EXPECT_EQ(dialogs[0].start_folder, c.start_folder);
        }
    }
    // The approval from the first row outlives the cancelled and refused picks after it.
    EXPECT_EQ(call("code_project_approved", json{{"root", other.string()}}), resolved("true"));
}

TEST_F(CodeCommands, WithoutAFolderPickerPickingAProjectFailsPlainly) {
    // Only the pool, the states and the store are given, so `folder_dialog` keeps its default,
    // empty value. The request uses the label "main", so the window rule passes and the missing
    // picker is what gets reported.
    vv::commands::CommandServices bare{services.pool, states, store};
    CallProbe probe;
    auto request = probe.request("code_pick_project");
    // The guard still accepts the call; the missing picker shows up only in the answer.
    EXPECT_TRUE(invoke_guard(request, bare));
    const auto answer = probe.wait();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->envelope, rejected("O seletor de pastas não está disponível."));
}

} // namespace
