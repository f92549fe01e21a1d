// The command runner with the real bash: exit codes, kept tails, time-out, cancellation and the bash lookup.

#include "code/code_commands.hpp"
#include "code/command_runner.hpp"
#include "code/confinement.hpp"
#include "code_fixture.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace vv::code;
using vv::code::testing::CodeFixture;
using vv::code::testing::read_text;
using vv::code::testing::ScopedEnv;
using vv::code::testing::write_text;
namespace fs = std::filesystem;

// UTF-8 form of U+FFFD, the replacement character. The tests expect one of these wherever the
// command printed a byte that does not belong to valid UTF-8, since the answer is JSON text and
// cannot carry such a byte as it is.
const std::string R = "\xEF\xBF\xBD";

// Each test gets a fresh folder, proj, that is approved in SetUp before the body runs. Without
// that approval code_run_command would refuse the folder with kNoAccessText and no command would
// start.
class CommandRunner : public CodeFixture {
protected:
    CommandRunner() { proj = make_dir("proj"); }
    void SetUp() override { approve(proj); }

    // Runs a command in proj through the full entry point, approval check included, and blocks
    // until it has answered. An error is recorded as a test failure and comes back as a null JSON
    // value. Tests that expect an error therefore call code_run_command themselves.
    vv::ordered_json run(const std::string& command, const std::optional<std::string>& run_id = std::nullopt,
                         std::optional<std::uint64_t> timeout_ms = std::nullopt) {
        auto answer = code_run_command(state, proj.string(), command, run_id, timeout_ms);
        // EXPECT and not ASSERT, because the fatal macros of GoogleTest return without a value and
        // do not compile in a function that returns one.
        EXPECT_TRUE(answer.ok()) << answer.error();
        return answer.ok() ? *answer : vv::ordered_json();
    }

    // Tells whether an id is in the table of runs at this moment. An id gets there through a run
    // that is in progress or through a cancellation that came before its run, so the answer only
    // means something at a known point of the test.
    bool registered(const std::string& id) {
        auto guard = state.runs.lock_ignoring_poison();
        return guard->count(id) != 0;
    }

    fs::path proj;
};

// Polls a condition for up to ten seconds; what is awaited happens asynchronously (a signal's delivery, a
// command reaching a line).
template <class F>
bool eventually(F condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the final sleep, so that a condition that became true during those 10 ms
    // still counts.
    return condition();
}

// Gone, or a zombie that nobody has reaped yet.
bool process_ended(pid_t pid) {
    // The line reads "pid (name) state ...", and the name may itself hold spaces and parentheses,
    // so the search is for the last closing one. In "42 (a) b) Z 1" that is index 8, and the state
    // letter stands two further on, at index 10.
    const std::string stat = read_text("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) {
        return true;
    }
    const auto close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

// Covers the exit code and the separate capture of both streams, with a fresh bash for each case.
TEST_F(CommandRunner, AnswersExitCodeAndBothStreams) {
    struct Case {
        std::string command;
        int code;
        std::string out;
        std::string err;
    };
    // A command ended by a signal answers 128 plus the signal's number, so 9 gives 137. In the
    // last case, 141 is 128 + 13, SIGPIPE ending yes once head has closed the pipe. An ignored
    // signal stays ignored across exec, and yes would then see a failed write and end with another
    // status. The printf case emits the single byte 0xFF between a and b, because the escape takes
    // at most two hex digits.
    const Case cases[] = {
        {"true", 0, "", ""},
        {"echo out; echo err >&2", 0, "out\n", "err\n"},
        {"exit 3", 3, "", ""},
        {"exit 255", 255, "", ""},
        {"kill -9 $$", 137, "", ""},
        {"pwd", 0, proj.string() + "\n", ""},
        {"cat; echo end", 0, "end\n", ""}, // standard input is the null device
        {"printf 'a\\xffb'", 0, "a" + R + "b", ""},
        {"yes | head -c 3 >/dev/null; echo ${PIPESTATUS[0]}", 0, "141\n", ""},
    };
    // The shell itself ignores SIGPIPE; the command must not inherit that.
    const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto out = run(c.command);
        // Comparing the dumped text checks the order of the keys as well as their values, and that
        // there are no further keys.
        EXPECT_EQ(vv::dump_json(out), vv::dump_json(vv::ordered_json{{"code", c.code},
                                                                     {"stdout", c.out},
                                                                     {"stderr", c.err},
                                                                     {"timedOut", false},
                                                                     {"cancelled", false}}));
    }
    // The disposition belongs to the whole process, so it is put back for the tests that follow.
    std::signal(SIGPIPE, old_pipe);
}

// Both streams get more than the limit of 262144 bytes: 30000 lines of 10 bytes make 300000 on
// standard output, and 27000 lines of 10 bytes make 270000 on standard error. Numbered lines make
// a tail cut at the wrong place visible.
TEST_F(CommandRunner, KeepsTheLast256KiBOfEachStream) {
    std::string big_out, big_err;
    for (int i = 0; i < 30000; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%09d\n", i);
        big_out += line;
    }
    for (int i = 0; i < 27000; ++i) {
        big_err += "err-" + std::to_string(i % 10) + "-xxx\n";
    }
    // The sizes place the cut inside a character. The first text has 131073 * 2 + 1 = 262147
    // bytes, so 3 are dropped: one whole character and the first byte of the next, which leaves
    // one stray byte. The second has 65536 * 4 + 1 = 262145, so 1 is dropped and three stray bytes
    // remain. In both cases the whole characters start again at offset 4.
    std::string two_byte, four_byte;
    for (int i = 0; i < 131073; ++i) {
        two_byte += "\xC3\xA9";
    }
    for (int i = 0; i < 65536; ++i) {
        four_byte += "\xF0\x9F\x98\x80";
    }
    write_text(proj / "out", big_out);
    write_text(proj / "err", big_err);
    write_text(proj / "two", two_byte + "z");
    write_text(proj / "four", four_byte + "a");

    const auto both = run("cat out; cat err >&2");
    EXPECT_EQ(both["stdout"].get<std::string>(), big_out.substr(big_out.size() - kKeptBytes));
    EXPECT_EQ(both["stderr"].get<std::string>(), big_err.substr(big_err.size() - kKeptBytes));

    // A tail that begins inside a character shows one U+FFFD per stray byte.
    EXPECT_EQ(run("cat two")["stdout"].get<std::string>(), R + two_byte.substr(4) + "z");
    EXPECT_EQ(run("cat four")["stdout"].get<std::string>(), R + R + R + four_byte.substr(4) + "a");

    // Fifty million bytes are far more than a pipe holds, so printf only gets its turn if the
    // runner keeps reading after its limit is reached. The three bytes of END then push three more
    // letters out of the front of the tail.
    const auto huge = run("head -c 50000000 /dev/zero | tr '\\0' a; printf END");
    const std::string tail = huge["stdout"].get<std::string>();
    EXPECT_EQ(tail.size(), kKeptBytes);
    EXPECT_EQ(tail, std::string(kKeptBytes - 3, 'a') + "END");
}

TEST_F(CommandRunner, TimeOutKillsTheWholeGroupIncludingAJobHoldingThePipe) {
    // A time-out of 0 is raised to one second. The background sleep inherits the output pipe and
    // wait keeps bash alive, so both are still there when the time is up. What was printed before
    // that is still answered.
    const auto out = run("sleep 60 & echo $! > job; echo started; wait", std::nullopt, 0);
    EXPECT_EQ(out["timedOut"], true);
    EXPECT_EQ(out["cancelled"], false);
    EXPECT_EQ(out["code"], 1);
    EXPECT_EQ(out["stdout"], "started\n");
    // The shell wrote the job's pid to a file because the job is not a child of this process.
    // Killing only bash would leave this sleep running for a minute and fail the check below.
    const pid_t job = std::stoi(read_text(proj / "job"));
    EXPECT_TRUE(eventually([&] { return process_ended(job); }));
}

TEST_F(CommandRunner, CancelDuringTheRunEndsItAndUnregistersTheId) {
    // The run blocks its caller, so it goes to another thread while this one cancels it. Ignoring
    // TERM is inherited by sleep as well, which means that the run ends early only if something
    // stronger than that signal follows.
    auto running = std::async(std::launch::async, [&] {
        return run("trap '' TERM; echo started; touch marker; sleep 60", std::string("r1"));
    });
    // The marker is touched after the trap is set and the line is printed. Once it exists, the
    // cancellation is sure to meet a command that ignores TERM, and "started" is already in the
    // pipe.
    ASSERT_TRUE(eventually([&] { return fs::exists(proj / "marker"); }));
    EXPECT_TRUE(registered("r1"));
    EXPECT_TRUE(code_cancel_command(state, "r1")->is_null());
    // Waits for the answer first, because the id may be looked up as gone only after the run has
    // finished.
    const auto out = running.get();
    EXPECT_EQ(out["cancelled"], true);
    EXPECT_EQ(out["timedOut"], false);
    EXPECT_EQ(out["code"], 1);
    EXPECT_EQ(out["stdout"], "started\n");
    EXPECT_FALSE(registered("r1"));
}

TEST_F(CommandRunner, CancelBeforeTheRunStopsItBeforeAnythingStarts) {
    // Cancelling an unknown id is not an error: it leaves an entry that a later run with the same
    // id finds.
    ASSERT_TRUE(code_cancel_command(state, "early")->is_null());
    EXPECT_TRUE(registered("early"));
    // The run uses up the early entry: it answers code -1 with empty streams, creates no file and
    // removes the id, so a second run named "early" would not be affected by this cancellation.
    const auto out = run("touch ran", std::string("early"));
    EXPECT_EQ(vv::dump_json(out), R"({"code":-1,"stdout":"","stderr":"","timedOut":false,"cancelled":true})");
    EXPECT_FALSE(fs::exists(proj / "ran"));
    EXPECT_FALSE(registered("early"));

    // The approval error still comes first, and the early flag stays for a later run.
    ASSERT_TRUE(code_cancel_command(state, "x")->is_null());
    // tmp is the parent of the approved folder and is not approved itself, so the call is refused
    // before it touches the entry.
    EXPECT_EQ(code_run_command(state, tmp.string(), "true", std::string("x"), std::nullopt).error(),
              kNoAccessText);
    EXPECT_TRUE(registered("x"));
}

// A cancellation reaches just the run with the same id. The entry for "other" outlives both runs
// since neither of them claims it, while "mine" is removed when its own run ends.
TEST_F(CommandRunner, RunsWithoutAnIdOrWithOtherIdsAreNotCancelled) {
    ASSERT_TRUE(code_cancel_command(state, "other")->is_null());
    EXPECT_EQ(run("echo a", std::string("mine"))["stdout"], "a\n");
    EXPECT_EQ(run("echo b")["stdout"], "b\n");
    EXPECT_TRUE(registered("other"));
    EXPECT_FALSE(registered("mine"));
}

TEST_F(CommandRunner, ConcurrentRunsKeepTheirOwnOutput) {
    std::vector<std::future<vv::ordered_json>> runs;
    for (int i = 0; i < 16; ++i) {
        // The index is captured by value, as the loop changes it while the threads are still
        // starting. The sleep between the two echoes makes the runs overlap, so output that landed
        // in another run's buffer would show up as a wrong number.
        runs.push_back(std::async(std::launch::async, [this, i] {
            const std::string id = std::to_string(i);
            return run("echo " + id + "; sleep 0.2; echo " + id + " >&2", "run-" + id);
        }));
    }
    for (int i = 0; i < 16; ++i) {
        const auto out = runs[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(out["stdout"], std::to_string(i) + "\n");
        EXPECT_EQ(out["stderr"], std::to_string(i) + "\n");
    }
    // Every run has answered by now, so an entry left here would be an id that its run did not
    // take out.
    EXPECT_TRUE(state.runs.lock_ignoring_poison()->empty());
}

// A background job that outlives the command keeps the pipes open; the answer must not wait for it.
TEST_F(CommandRunner, ABackgroundJobDoesNotHoldTheAnswer) {
    // The job inherits both output pipes, so end of file would not come for 300 seconds. A runner
    // that waited for it would reach the default limit of 120 seconds and answer timedOut. The job
    // is not killed with a command that ended by itself, which is why the test ends it through the
    // pid in the file.
    const auto out = run("echo before; sleep 300 & echo $! > job; echo done");
    EXPECT_EQ(out["code"], 0);
    EXPECT_EQ(out["timedOut"], false);
    EXPECT_EQ(out["stdout"], "before\ndone\n");
    ::kill(std::stoi(read_text(proj / "job")), SIGKILL);
}

TEST_F(CommandRunner, TheCommandSeesNoDescriptorOfOurs) {
    const int fd = ::open("/dev/null", O_RDONLY); // deliberately without close-on-exec
    // Numbers 0 to 2 are the standard streams, which the command has in any case, so a lower
    // number would prove nothing.
    ASSERT_GE(fd, 3);
    const auto out = run("[ -e /proc/$$/fd/" + std::to_string(fd) + " ] && echo leaked || echo closed");
    ::close(fd);
    EXPECT_EQ(out["stdout"], "closed\n");
}

// run_blocking is called directly because code_run_command would refuse the missing folder with
// kNoAccessText before any start was tried.
TEST_F(CommandRunner, RunsInTheAskedFolderEvenWhenItsNameIsNotUtf8) {
    // On Linux a file name is a string of bytes, and a lone 0xE9 is allowed in it though it is not
    // UTF-8. A path converted to text on its way to the child would name another folder.
    const fs::path odd = make_dir("proj/caf\xE9");
    const auto out = run_blocking(*find_bash(), odd, "touch here", clamp_timeout(std::nullopt),
                                  run_flag(state.runs, std::nullopt));
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_TRUE(fs::exists(odd / "here"));

    // A folder that went away after the check: the start fails, nothing runs elsewhere.
    const auto gone = run_blocking(*find_bash(), tmp / "gone", "touch here", clamp_timeout(std::nullopt),
                                   run_flag(state.runs, std::nullopt));
    EXPECT_EQ(gone.error(), "No such file or directory (os error 2)");
    // Had the command run although the change of folder failed, the file would have appeared in
    // the current folder of the test process.
    EXPECT_FALSE(fs::exists(fs::current_path() / "here"));

    make_dir("proj/src");
    // A folder below the approved one is accepted too, and it becomes the working folder itself
    // and not the approved one above it.
    const auto sub = code_run_command(state, (proj / "src").string(), "pwd", std::nullopt, std::nullopt);
    EXPECT_EQ((*sub)["stdout"], (proj / "src").string() + "\n");
}

// The text is built with its length, 17, since a plain literal would end at the NUL. Passed to
// bash as a C string it would likewise be cut, to "echo a", and something other than the given
// text would run, so the whole command is refused.
TEST_F(CommandRunner, RefusalsRegisterNothing) {
    EXPECT_EQ(code_run_command(state, proj.string(), std::string("echo a\0; rm -rf ~", 17),
                               std::string("nul"), std::nullopt)
                  .error(),
              kInvalidCommandText);
    {
        // PATH is changed for this block only. The check at the end of the test finds bash again,
        // which also shows that the lookup is done anew and not remembered.
        ScopedEnv path("PATH", "/nonexistent");
        EXPECT_EQ(code_environment().value(), vv::json(false));
        EXPECT_EQ(code_run_command(state, proj.string(), "true", std::string("nobash"), std::nullopt).error(),
                  kMissingBashText);
    }
    EXPECT_EQ(
        code_run_command(state, (tmp / "gone").string(), "true", std::string("gone"), std::nullopt).error(),
        kNoAccessText);
    // None of the refused ids may stay behind, since no run will end to remove them.
    EXPECT_TRUE(state.runs.lock_ignoring_poison()->empty());
    EXPECT_EQ(code_environment().value(), vv::json(true));
}

// Three folders hold something called bash, but only the file in planted is both regular and
// executable.
TEST_F(CommandRunner, BashIsFoundOnlyInAbsolutePathEntries) {
    const fs::path planted = make_dir("planted");
    write_text(planted / "bash", "#!/bin/sh\n");
    ::chmod((planted / "bash").c_str(), 0755);
    const fs::path plain = make_dir("plain");
    write_text(plain / "bash", "not executable");
    ::chmod((plain / "bash").c_str(), 0644);
    // A directory normally has execute permission, so a test of the permission bits alone would
    // take this one for a program.
    const fs::path folder = make_dir("folder");
    make_dir("folder/bash");
    const fs::path cwd = fs::current_path();
    // From here the relative entry "planted" really leads to an executable bash, so the cases fail
    // if the lookup accepts relative entries. The current folder is shared by the whole process
    // and is set back at the end.
    fs::current_path(tmp);

    // In the case with three entries, the first is skipped because its bash is not executable, the
    // second because it is relative, and the search goes on to the third. An unsuitable entry must
    // not end the search.
    const std::pair<std::string, std::optional<fs::path>> cases[] = {
        {"", std::nullopt},
        {":", std::nullopt},
        {"planted", std::nullopt},
        {"./planted::plain", std::nullopt},
        {plain.string() + ":" + folder.string(), std::nullopt},
        {plain.string() + ":planted:" + planted.string(), planted / "bash"},
        {planted.string() + "/", fs::path(planted.string() + "//bash")},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        ScopedEnv env("PATH", path);
        const auto found = find_bash();
        if (expected) {
            ASSERT_TRUE(found.ok()) << found.error();
            EXPECT_EQ(*found, *expected);
        } else {
            EXPECT_EQ(found.error(), kMissingBashText);
        }
    }
    {
        // PATH missing altogether is a different state from PATH being empty, and has to give the
        // same answer.
        ScopedEnv env("PATH", std::nullopt);
        EXPECT_EQ(find_bash().error(), kMissingBashText);
    }
    fs::current_path(cwd);
}

// An absent value means two minutes. Anything under 1000 ms is raised and anything over 600000 ms
// is lowered. The bounds have to be applied to the unsigned value: UINT64_MAX turned into a signed
// 64-bit count first would be -1 and end up at one second instead of ten minutes.
TEST(CommandTimeout, IsClampedToOneSecondUpToTenMinutes) {
    const std::pair<std::optional<std::uint64_t>, long> cases[] = {
        {std::nullopt, 120'000},
        {0, 1'000},
        {1, 1'000},
        {999, 1'000},
        {1'000, 1'000},
        {1'500, 1'500},
        {600'000, 600'000},
        {600'001, 600'000},
        {1'000'000'000'000, 600'000},
        {UINT64_MAX, 600'000},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given ? std::to_string(*given) : "absent");
        EXPECT_EQ(clamp_timeout(given).count(), expected);
    }
}

// COMPUTERNAME wins over HOSTNAME whenever it is set, even to the empty string, which is then the
// name. A value that is not valid UTF-8 counts as absent, so "caf\xE9" gives way to "host". With
// neither, a fixed name is answered. Spaces are not trimmed.
TEST(ComputerInfo, NamesTheComputerFromTheEnvironment) {
    struct Case {
        std::optional<std::string> computername;
        std::optional<std::string> hostname;
        std::string name;
    };
    const Case cases[] = {
        {"ESTUDIO", "host", "ESTUDIO"},           {"", "host", ""},
        {std::nullopt, "host", "host"},           {"caf\xE9", "host", "host"},
        {std::nullopt, std::nullopt, "O meu PC"}, {std::nullopt, " spaced ", " spaced "},
    };
    for (const auto& c : cases) {
        // Both variables are set or removed for each case, so that the values of the machine
        // running the test have no influence.
        ScopedEnv a("COMPUTERNAME", c.computername);
        ScopedEnv b("HOSTNAME", c.hostname);
        EXPECT_EQ(vv::dump_json(code_computer_info().value()),
                  vv::dump_json(vv::ordered_json{{"name", c.name}, {"platform", "linux"}}));
    }
}

} // namespace
