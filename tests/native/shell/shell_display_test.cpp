// The shell in real windows: the fixture program (the shell's own start-up around fixture pages) under the
// test display, driven from outside as a user or a second start would.

#include "core/json.hpp"
#include "support/child_process.hpp"
#include "support/test_sandbox.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vv::json;
using vv::testing::ChildProcess;
using vv::testing::command_output;

constexpr auto kStartTimeout = 30s;

// The fixture's own private folders, with the page it opens.
class Sandbox : public vv::testing::TestSandbox {
public:
    Sandbox() : TestSandbox("vv-shell") {}

    std::map<std::string, std::string> env(const std::string& page = "index.html",
                                           std::map<std::string, std::string> more = {}) const {
        more.emplace("SHELL_FIXTURE_PAGES", SHELL_FIXTURE_PAGES);
        more.emplace("SHELL_FIXTURE_PAGE", page);
        return TestSandbox::env(std::move(more));
    }
};

std::unique_ptr<ChildProcess> start(const Sandbox& sandbox, const std::string& page = "index.html",
                                    std::vector<std::string> args = {},
                                    std::map<std::string, std::string> more_env = {}) {
    args.insert(args.begin(), SHELL_FIXTURE);
    return std::make_unique<ChildProcess>(args, sandbox.env(page, std::move(more_env)));
}

json next_report(ChildProcess& child, std::chrono::milliseconds timeout = kStartTimeout) {
    auto line = child.next_line("REPORT", timeout);
    if (!line) {
        ADD_FAILURE() << "no report; stderr:\n" << child.stderr_text();
        return json();
    }
    return json::parse(*line);
}

// The report that carries `key`, skipping others (resizes, for instance).
json report_with(ChildProcess& child, const std::string& key,
                 std::chrono::milliseconds timeout = kStartTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        auto line = child.next_line("REPORT", std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - std::chrono::steady_clock::now()));
        if (!line) {
            break;
        }
        json report = json::parse(*line);
        if (report.contains(key)) {
            return report;
        }
    }
    ADD_FAILURE() << "no report with " << key << "; stderr:\n" << child.stderr_text();
    return json();
}

// The mapped windows of a process, as X window ids.
std::vector<std::string> visible_windows(int pid) {
    std::vector<std::string> ids;
    std::istringstream lines(
        command_output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; std::getline(lines, id);) {
        if (!id.empty()) {
            ids.push_back(id);
        }
    }
    return ids;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

/**
 * The program's one visible window once it has exactly one, or empty. The id comes from the search that found
 * it: a second search now and then comes back empty, and indexing that list crashed the test.
 */
std::string one_visible_window(int pid) {
    std::string id;
    wait_until([&] {
        const auto windows = visible_windows(pid);
        id = windows.size() == 1 ? windows.front() : std::string();
        return !id.empty();
    });
    return id;
}

TEST(ShellWindow, OpensFramelessAt1100By760OnTheAppOrigin) {
    Sandbox sandbox;
    auto app = start(sandbox);
    const json ready = report_with(*app, "ready");
    EXPECT_EQ(ready["origin"], "vadivari://localhost");
    EXPECT_EQ(ready["secure"], true);
    EXPECT_EQ(ready["inner"], json::array({1100, 760}));
    EXPECT_EQ(ready["current"], nullptr);
    const std::string id = one_visible_window(app->pid());
    ASSERT_FALSE(id.empty());
    // The title follows the page's document.title.
    EXPECT_EQ(command_output("xdotool getwindowname " + id), "Fixture\n");
    // Every window wears the context's icon (as _NET_WM_ICON or, depending on the window manager, WM_HINTS).
    const std::string props = command_output("xprop -id " + id);
    EXPECT_TRUE(props.find("_NET_WM_ICON(CARDINAL) = 32, 32,") != std::string::npos ||
                props.find("bitmap id # to use for icon") != std::string::npos)
        << props;
    // No system frame: the window asks the window manager for no decorations.
    EXPECT_NE(command_output("xprop -id " + id + " _MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"),
              std::string::npos);

    // Resized below the minimum, the page still gets at least 720 x 480 and hears the resize.
    command_output("xdotool windowsize " + id + " 300 200");
    const json resized = report_with(*app, "resized");
    EXPECT_GE(resized["inner"][0].get<int>(), 720);
    EXPECT_GE(resized["inner"][1].get<int>(), 480);
    EXPECT_EQ(resized["resized"]["width"], resized["inner"][0]);
    EXPECT_EQ(resized["resized"]["height"], resized["inner"][1]);
}

TEST(ShellBridge, CallsResolveWithValuesAndRejectWithPlainStrings) {
    Sandbox sandbox;
    auto app = start(sandbox, "bridge.html");
    const json r = next_report(*app);
    EXPECT_EQ(r["echo"], (json{{"ok", {{"a", 1}, {"s", "olá"}}}}));
    EXPECT_EQ(r["fail"], (json{{"err", "Não foi possível."}, {"type", "string"}}));
    EXPECT_EQ(r["unknown"], (json{{"err", "Command nao_existe not found"}, {"type", "string"}}));
    EXPECT_EQ(r["sync"], (json{{"ok", nullptr}}));
    // A lone surrogate cannot be read as JSON: one rejection with the fixed text.
    EXPECT_EQ(r["surrogate"], (json{{"err", "invalid IPC payload"}, {"type", "string"}}));
    // Calls are delivered off the main thread.
    EXPECT_EQ(r["thread"], (json{{"ok", {{"main", false}}}}));
    EXPECT_EQ(r["ungranted"],
              (json{{"err", "Command plugin:window|show not allowed by ACL"}, {"type", "string"}}));
    EXPECT_EQ(r["current"], (json{{"ok", nullptr}}));
    EXPECT_EQ(r["cyclic"], (json{{"err", "invalid IPC payload"}, {"type", "string"}}));
    json order = json::array();
    for (int n = 0; n < 30; ++n) {
        order.push_back(n);
    }
    EXPECT_EQ(r["order"], order);
    // Notifications (and the microphone) for the app's own page; nothing else.
    EXPECT_EQ(r["notification"], "granted");
    EXPECT_EQ(r["geolocation"], "denied");
    EXPECT_EQ(r["frozen"], true);
    EXPECT_EQ(r["kept"], true);
}

TEST(ShellBridge, AFrameOfAnotherOriginCannotCall) {
    Sandbox sandbox;
    auto app = start(sandbox, "frame.html");
    const json frame = next_report(*app)["frame"];
    EXPECT_EQ(frame["bridge"], "undefined");
    // WebKit shows the handler to every frame; the native side refuses what does not come from the top
    // frame's bridge.
    const std::string refused = R"({"ok":false,"error":"Command fixture_echo not allowed by ACL"})";
    ASSERT_EQ(frame["port"], "object");
    EXPECT_EQ(frame["noKey"], refused);
    EXPECT_EQ(frame["guessed"], refused);
}

TEST(ShellBridge, EvaluationAnswersJsonAndTaskWindowsHaveNoBridge) {
    Sandbox sandbox;
    auto app = start(sandbox, "eval.html");
    std::vector<std::string> results;
    for (int i = 0; i < 6; ++i) {
        auto line = app->next_line("EVAL", kStartTimeout);
        ASSERT_TRUE(line) << app->stderr_text();
        results.push_back(*line);
    }
    EXPECT_EQ(results, (std::vector<std::string>{"2", "null", "null", R"({"a":[1,"x"]})", R"("Eval")",
                                                 R"("undefined undefined")"}));
    EXPECT_EQ(next_report(*app)["evaluated"], true);
}

TEST(ShellNavigation, TheMainWindowStaysOnTheAppOriginAndExternalLinksGoToTheOpener) {
    Sandbox sandbox;
    auto app = start(sandbox, "navigate.html");
    const json r = next_report(*app);
    EXPECT_EQ(r["stayed"], true) << r.dump();
    std::vector<std::string> opened;
    while (auto url = app->next_line("OPENED", 1s)) {
        opened.push_back(*url);
    }
    EXPECT_NE(std::find(opened.begin(), opened.end(), "https://example.invalid/a"), opened.end());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "mailto:ana@example.com"), opened.end());
    for (const auto& url : opened) {
        EXPECT_EQ(url.find("file:"), std::string::npos);
        EXPECT_EQ(url.find("vadivari:"), std::string::npos);
    }
    // No second window, whatever window.open asked for.
    EXPECT_EQ(visible_windows(app->pid()).size(), 1u);
}

TEST(ShellMainWindow, ACloseRequestHidesItAndASecondStartShowsItAgain) {
    Sandbox sandbox;
    auto first = start(sandbox);
    report_with(*first, "ready");
    const std::string id = one_visible_window(first->pid());
    ASSERT_FALSE(id.empty());

    // The window manager's close button: hidden, not closed.
    command_output("wmctrl -i -c " + id);
    ASSERT_TRUE(wait_until([&] { return visible_windows(first->pid()).empty(); }));
    EXPECT_TRUE(first->running());

    auto second = start(sandbox);
    EXPECT_EQ(second->wait_exit(kStartTimeout), 0) << second->stderr_text();
    EXPECT_TRUE(wait_until([&] { return visible_windows(first->pid()).size() == 1; }));
    EXPECT_TRUE(first->running());

    // Only a command line of exactly one deep link is passed on; the window is shown either way.
    command_output("wmctrl -i -c " + id);
    ASSERT_TRUE(wait_until([&] { return visible_windows(first->pid()).empty(); }));
    auto odd = start(sandbox, "index.html", {"kelvadore://auth?state=s&code=1", "--more"});
    EXPECT_EQ(odd->wait_exit(kStartTimeout), 0);
    EXPECT_TRUE(wait_until([&] { return visible_windows(first->pid()).size() == 1; }));
    auto linked = start(sandbox, "index.html", {"kelvadore://auth?state=s&code=2"});
    EXPECT_EQ(linked->wait_exit(kStartTimeout), 0);
    // The first deep-link report is the second start's: the odd one emitted nothing.
    const json link = report_with(*first, "deepLink");
    EXPECT_EQ(link["deepLink"], json::array({"kelvadore://auth?state=s&code=2"}));
}

TEST(ShellMainWindow, AStartWithADeepLinkMakesItCurrent) {
    Sandbox sandbox;
    auto app = start(sandbox, "index.html", {"kelvadore://auth?state=s&code=3"});
    EXPECT_EQ(report_with(*app, "ready")["current"], json::array({"kelvadore://auth?state=s&code=3"}));
}

TEST(ShellStorage, LocalStorageSurvivesARestartAndTheRestartedProgramIsTheInstance) {
    Sandbox sandbox;
    auto app = start(sandbox, "index.html?restart", {"kelvadore://auth?code=old"});
    EXPECT_EQ(report_with(*app, "restarting")["restarting"], true);
    // The same process after exec: the stored count went up and the old deep link is not replayed.
    const json ready = report_with(*app, "ready");
    EXPECT_EQ(ready["count"], 2);
    EXPECT_EQ(ready["current"], nullptr);
    auto second = start(sandbox);
    EXPECT_EQ(second->wait_exit(kStartTimeout), 0) << second->stderr_text();
    EXPECT_TRUE(app->running());
}

TEST(ShellStorage, AFailedRestartKeepsTheProgramRunningAsTheInstance) {
    Sandbox sandbox;
    // A copy to run from, which the test can break without touching the build's own file.
    const fs::path copy = sandbox.root / "fixture-copy";
    fs::copy_file(SHELL_FIXTURE, copy);
    fs::permissions(copy, fs::perms(0755));
    auto app = std::make_unique<ChildProcess>(std::vector<std::string>{copy.string()},
                                              sandbox.env("index.html?restart-on-link"));
    report_with(*app, "ready");
    {
        // Executable, but no format the kernel runs: exec fails with ENOEXEC.
        const fs::path broken = sandbox.root / "broken";
        std::ofstream(broken) << "not a program\n";
        fs::permissions(broken, fs::perms(0755));
        fs::rename(broken, copy);
    }
    auto asking = start(sandbox, "index.html", {"kelvadore://auth?state=s&code=r"});
    EXPECT_EQ(asking->wait_exit(kStartTimeout), 0) << asking->stderr_text();
    report_with(*app, "deepLink");
    ASSERT_TRUE(wait_until([&] { return app->stderr_text().find("restart failed") != std::string::npos; }));
    EXPECT_TRUE(app->running());
    // Later starts still find it and hand over instead of becoming a second instance.
    auto later = start(sandbox);
    EXPECT_EQ(later->wait_exit(kStartTimeout), 0) << later->stderr_text();
    EXPECT_TRUE(app->running());
}

TEST(ShellExit, TheLoopEndsWithTheAskedCodeAndGivesBackTheInstanceSocket) {
    Sandbox sandbox;
    auto app = start(sandbox, "exit.html");
    report_with(*app, "ready");
    EXPECT_EQ(app->wait_exit(kStartTimeout), 3) << app->stderr_text();
    EXPECT_FALSE(fs::exists(sandbox.root / "runtime" / "ai.kelvadore.chat" / "instance.sock"));
}

TEST(ShellDownloads, SavedIntoDownloadsUnderACleanNameNeverOverwriting) {
    Sandbox sandbox;
    auto app = start(sandbox, "download.html");
    EXPECT_EQ(report_with(*app, "stayed")["stayed"], true);
    const fs::path downloads = sandbox.root / "home" / "Downloads";
    ASSERT_TRUE(wait_until([&] { return fs::exists(downloads / "nota (1).txt"); })) << app->stderr_text();
    auto text = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(text(downloads / "nota.txt"), "primeira");
    EXPECT_EQ(text(downloads / "nota (1).txt"), "segunda");
    // The blob document went to Downloads as a third file.
    EXPECT_TRUE(wait_until(
        [&] { return std::distance(fs::directory_iterator(downloads), fs::directory_iterator()) == 3; }));
    for (const auto& entry : fs::directory_iterator(downloads)) {
        EXPECT_NE(entry.path().filename().string().front(), '.');
    }
}

TEST(ShellStartup, EachFailureEndsWithItsTextAndCode101) {
#ifndef SHELL_TEST_HOOKS
    GTEST_SKIP() << "the failure hooks exist in test builds only";
#endif
    struct Case {
        const char* hook;
        std::vector<const char*> lines;
    };
    const std::vector<Case> cases = {
        {"thread", {"unable to create thread with 8MiB stack: "}},
        {"context",
         {"thread 'vv-startup' failed: ", "the generated application context failed during creation"}},
        {"build", {"erro ao arrancar o VadiVari: "}},
        {"setup", {"Failed to setup app: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        Sandbox sandbox;
        auto app = start(sandbox, "index.html", {}, {{"VADIVARI_TEST_FAIL", c.hook}});
        EXPECT_EQ(app->wait_exit(kStartTimeout), 101);
        const std::string err = app->stderr_text();
        for (const char* line : c.lines) {
            EXPECT_NE(err.find(line), std::string::npos) << err;
        }
        EXPECT_FALSE(app->next_line("REPORT", 0ms));
    }
}

TEST(ShellStartup, NoDisplayIsABuildFailure) {
    Sandbox sandbox;
    ChildProcess app({SHELL_FIXTURE}, sandbox.env(), {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(app.wait_exit(kStartTimeout), 101);
    EXPECT_NE(app.stderr_text().find("erro ao arrancar o VadiVari: cannot open the display"),
              std::string::npos)
        << app.stderr_text();
}

} // namespace
