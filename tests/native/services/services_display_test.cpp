// The set-up hook and the services in real windows: the fixture program (the shell's own start-up with the
// real capability table) under the test display, driven as a user would: keys through XTEST, clicks on the
// tray icon in a tray host (trayer), a loopback update feed.

#include "core/json.hpp"
#include "loopback_server.hpp"
#include "minisign_signer.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "support/test_sandbox.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vv::json;
using vv::testing::ChildProcess;
using vv::testing::command_output;

// Also the default wait of report_with, so a first report has time to include the program's whole
// start-up.
constexpr auto kStartTimeout = 30s;

// The fixture's own private folders, with the page it opens.
class Sandbox : public vv::testing::TestSandbox {
public:
    Sandbox() : TestSandbox("vv-services", {"home/Documentos", "app"}) {}

    std::map<std::string, std::string> env(const std::string& page,
                                           std::map<std::string, std::string> more) const {
        // emplace leaves existing keys alone, so a value the caller put in `more` wins over these
        // two.
        more.emplace("SERVICES_FIXTURE_PAGES", SERVICES_FIXTURE_PAGES);
        more.emplace("SERVICES_FIXTURE_PAGE", page);
        return TestSandbox::env(std::move(more));
    }
};

std::unique_ptr<ChildProcess> start(const Sandbox& sandbox, const std::string& page = "index.html",
                                    std::map<std::string, std::string> env = {},
                                    const std::string& program = SERVICES_FIXTURE) {
    // The page may carry a query string, which is how a test hands paths to it. The update tests
    // pass their installed copy as the program.
    return std::make_unique<ChildProcess>(std::vector<std::string>{program},
                                          sandbox.env(page, std::move(env)));
}

// The next report that carries `key`, skipping others.
json report_with(ChildProcess& child, const std::string& key,
                 std::chrono::milliseconds timeout = kStartTimeout) {
    // One deadline covers the whole search. Each read gets only the time that is left, so skipped
    // reports cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        auto line = child.next_line("REPORT", std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - std::chrono::steady_clock::now()));
        if (!line) {
            break;
        }
        json report = json::parse(*line);
        // Reports without the key are consumed, not kept. A test must therefore ask for reports in
        // the order in which the program writes them.
        if (report.contains(key)) {
            return report;
        }
    }
    // The null returned after this makes the caller's comparison fail too, and the program's own
    // messages are in the first failure.
    ADD_FAILURE() << "no report with " << key << "; stderr:\n" << child.stderr_text();
    return json();
}

// Empty lines are dropped, so a command that printed nothing gives an empty list, which the
// callers read as "not found".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The main window, while it is mapped.
std::optional<std::string> main_window(int pid) {
    // --all requires both the process and the name to match, and the anchors leave out titles that
    // only contain the name. A hidden window is not mapped, so it gives no id.
    auto ids = lines_of(command_output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                       " --name '^fixture-servicos$' 2>/dev/null"));
    return ids.empty() ? std::nullopt : std::optional<std::string>(ids.front());
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    // One last try after the deadline: the state may have changed during the final sleep, and a
    // condition that runs a command can use up much of the time.
    return condition();
}

bool is_active(const std::string& window) {
    // xdotool prints the window's id and a newline, so the newline is added for an exact
    // comparison.
    return command_output("xdotool getactivewindow 2>/dev/null") == window + "\n";
}

// The windows of the process that the menu's popup adds (a small override-redirect window).
std::size_t mapped_windows(int pid) {
    // Counts every visible window of the process, the main one included. Callers compare it with
    // an earlier count instead of a fixed number.
    return lines_of(
               command_output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"))
        .size();
}

// The tray icon: the small window named after the tooltip, embedded in the tray host.
std::optional<std::string> tray_icon() {
    for (const auto& id : lines_of(command_output("xdotool search --name '^VadiVari$' 2>/dev/null"))) {
        const std::string geometry = command_output("xdotool getwindowgeometry " + id);
        const auto at = geometry.find("Geometry: ");
        // "Geometry: " is ten characters long, so "Geometry: 32x32" leaves "32x32" and std::stoi
        // stops at the 'x' with 32. The limit of 64 passes over larger windows of the same name.
        if (at != std::string::npos && std::stoi(geometry.substr(at + 10)) <= 64) {
            return id;
        }
    }
    return std::nullopt;
}

// Clicks the tray icon with `button` and waits for the menu to map (its popup adds windows to the process's).
bool open_tray_menu(const std::string& icon, int pid, int button) {
    // Must be counted before the click, or a menu that maps quickly would already be included. The
    // tests use this only for right clicks: a left click may also hide the main window, and the
    // count might then not grow.
    const std::size_t before = mapped_windows(pid);
    command_output("xdotool mousemove --window " + icon + " 16 15 click " + std::to_string(button));
    return wait_until([&] { return mapped_windows(pid) > before; });
}

// The tray host of the test display (Debian's trayer, an XEmbed system tray).
std::unique_ptr<ChildProcess> start_tray_host() {
    // command -v prints the program's path, or nothing where it is not installed. The failure is
    // then recorded and the test goes on without a host.
    const auto found = lines_of(command_output("command -v trayer"));
    if (found.empty()) {
        ADD_FAILURE() << "the tray tests need trayer (apt-get install trayer)";
        return nullptr;
    }
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{found.front(), "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                 "--width", "100", "--heighttype", "pixel", "--height", "32"},
        std::map<std::string, std::string>{});
}

// The program, started and ready, with its main window mapped.
struct Started {
    std::unique_ptr<ChildProcess> app;
    // The id found once the program was ready, or empty if the window never mapped.
    std::string window;
};

// Failures here do not stop the test, since a function with a result cannot use ASSERT. The test
// itself checks what it cannot do without.
Started start_ready(const Sandbox& sandbox, std::map<std::string, std::string> env = {}) {
    Started started;
    started.app = start(sandbox, "index.html", std::move(env));
    EXPECT_EQ(report_with(*started.app, "ready")["ready"], true);
    EXPECT_TRUE(wait_until([&] { return main_window(started.app->pid()).has_value(); }));
    started.window = main_window(started.app->pid()).value_or("");
    return started;
}

TEST(ServicesShortcut, CtrlShiftSpaceTogglesTheMainWindow) {
    Sandbox sandbox;
    auto started = start_ready(sandbox);
    ASSERT_FALSE(started.window.empty());
    command_output("xdotool key ctrl+shift+space");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "hidden");
    // The report is the program's own word; this asks the X server whether the window really went.
    // It waits because unmapping may follow the report.
    EXPECT_TRUE(wait_until([&] { return !main_window(started.app->pid()); }));
    command_output("xdotool key ctrl+shift+space");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "visible");
    ASSERT_TRUE(wait_until([&] { return main_window(started.app->pid()).has_value(); }));
    // Being mapped is not enough: the window must also get the focus, which the window manager may
    // give a little later.
    EXPECT_TRUE(wait_until([&] { return is_active(*main_window(started.app->pid())); }));
    // With Caps Lock on, the combination is the same.
    command_output("xdotool key Caps_Lock ctrl+shift+space Caps_Lock");
    // X counts Caps Lock as a modifier, so a grab for Ctrl+Shift alone would not match here. The
    // second Caps_Lock in the command turns it off again for the tests that follow on this
    // display.
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "hidden");
    // The start of the message printed when the combination cannot be taken; its absence shows
    // that the grab succeeded.
    EXPECT_EQ(started.app->stderr_text().find("Atalho global"), std::string::npos);
}

TEST(ServicesShortcut, AHeldCombinationTogglesOnce) {
    Sandbox sandbox;
    auto started = start_ready(sandbox);
    // Long enough for the key to repeat many times; releasing it does nothing.
    command_output(
        "xdotool keydown ctrl+shift+space; sleep 1.5; xdotool keyup space; xdotool keyup ctrl+shift");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "hidden");
    // Gives a toggle caused by a queued repeat or by the release time to arrive before the absence
    // of reports is checked.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(started.app->next_line("REPORT", 500ms)) << "the window toggled more than once";
    // Looks at the window as well as the reports: an even number of toggles would have left it
    // visible.
    EXPECT_FALSE(main_window(started.app->pid()));
}

TEST(ServicesShortcut, ACombinationHeldElsewhereLeavesTheRestWorking) {
    Sandbox sandbox;
    ChildProcess holder({GRAB_HOLDER}, {});
    // The other client must hold the combination before our program starts, or the two would race
    // for it.
    ASSERT_TRUE(holder.next_line("HELD", 10s));
    auto tray_host = start_tray_host();
    auto started = start_ready(sandbox);
    // The message goes to stderr on its own, so it may not be there yet when the program reports
    // that it is ready.
    ASSERT_TRUE(wait_until([&] {
        return started.app->stderr_text().find("Atalho global indisponível: ") != std::string::npos;
    }));
    EXPECT_NE(started.app->stderr_text().find(
                  "Atalho global indisponível: another client already holds Ctrl+Shift+Space (BadAccess)\n"),
              std::string::npos)
        << started.app->stderr_text();
    // The keys reach the other client; our window stays.
    command_output("xdotool key ctrl+shift+space");
    EXPECT_FALSE(started.app->next_line("REPORT", 1s));
    EXPECT_TRUE(main_window(started.app->pid()));
    // The tray icon works all the same.
    ASSERT_TRUE(wait_until([] { return tray_icon().has_value(); }));
    // Clicks directly instead of through open_tray_menu, because this left click also hides the
    // main window and the window count need not rise.
    command_output("xdotool mousemove --window " + *tray_icon() + " 16 15 click 1");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "hidden");
    // The same click opened the menu, and Escape closes it.
    command_output("xdotool key Escape");
}

TEST(ServicesTray, ALeftClickTogglesAndOpensTheMenuARightClickOnlyOpensIt) {
    Sandbox sandbox;
    auto tray_host = start_tray_host();
    auto started = start_ready(sandbox);
    ASSERT_TRUE(wait_until([] { return tray_icon().has_value(); }));
    const std::string icon = *tray_icon();
    // The count with the main window shown and no menu. If it is 2, hiding the window gives 1, the
    // menu brings it back to at least 2, and Escape leaves 1, the `before - 1` expected below.
    const std::size_t before = mapped_windows(started.app->pid());

    command_output("xdotool mousemove --window " + icon + " 16 15 click 1");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "hidden");
    EXPECT_TRUE(wait_until([&] { return !main_window(started.app->pid()); }));
    // The window went, the menu came.
    EXPECT_TRUE(wait_until([&] { return mapped_windows(started.app->pid()) >= before; }));
    command_output("xdotool key Escape");
    EXPECT_TRUE(wait_until([&] { return mapped_windows(started.app->pid()) == before - 1; }));

    command_output("xdotool mousemove --window " + icon + " 16 15 click 1");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "visible");
    command_output("xdotool key Escape");
    // The main window must be mapped before the next count, or its own appearance would be taken
    // for the menu's.
    ASSERT_TRUE(wait_until([&] { return main_window(started.app->pid()).has_value(); }));

    ASSERT_TRUE(open_tray_menu(icon, started.app->pid(), 3));
    // A toggle would be reported, so half a second of silence after the menu opened means there
    // was none.
    EXPECT_FALSE(started.app->next_line("REPORT", 500ms)) << "a right click toggled the window";
    EXPECT_TRUE(main_window(started.app->pid()));
    command_output("xdotool key Escape");
}

TEST(ServicesTray, MostrarShowsAndFocusesSairEndsWithZero) {
    Sandbox sandbox;
    auto tray_host = start_tray_host();
    auto started = start_ready(sandbox);
    ASSERT_TRUE(wait_until([] { return tray_icon().has_value(); }));
    const std::string icon = *tray_icon();
    const int pid = started.app->pid();
    // Hides the window first, so that the menu's first item has something to show.
    command_output("xdotool key ctrl+shift+space");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "hidden");

    // The menu's first item.
    ASSERT_TRUE(open_tray_menu(icon, pid, 3));
    // Down selects the first item and Return activates it.
    command_output("xdotool key Down Return");
    EXPECT_EQ(report_with(*started.app, "visibility")["visibility"], "visible");
    ASSERT_TRUE(wait_until([&] { return main_window(pid).has_value(); }));
    EXPECT_TRUE(wait_until([&] { return is_active(*main_window(pid)); }));

    // Already visible: still shown and focused, nothing toggles.
    ASSERT_TRUE(open_tray_menu(icon, pid, 3));
    command_output("xdotool key Down Return");
    // The item shows and does not toggle: on a visible window it leaves nothing to report.
    EXPECT_FALSE(started.app->next_line("REPORT", 700ms));
    ASSERT_TRUE(main_window(pid));
    EXPECT_TRUE(wait_until([&] { return is_active(*main_window(pid)); }));

    // The second item.
    ASSERT_TRUE(open_tray_menu(icon, pid, 3));
    command_output("xdotool key Down Down Return");
    // The item must end the program by itself and with status 0; the test sends no signal.
    EXPECT_EQ(started.app->wait_exit(10s), 0) << started.app->stderr_text();
}

TEST(ServicesFromThePage, EachGrantedServiceAnswersAndTheRestIsRefused) {
#ifndef SERVICES_TEST_HOOKS
    GTEST_SKIP() << "needs a test build (scripted dialogs)";
#endif
    Sandbox sandbox;
    const fs::path downloads = sandbox.root / "home" / "Downloads";
    // Lies outside Downloads on purpose: only the dialog's answer can make a write here
    // admissible.
    const fs::path chosen = sandbox.root / "home" / "Documentos" / "vadivari-atividade.json";
    const fs::path project = sandbox.root / "home" / "Documentos" / "projeto";
    fs::create_directories(project);
    const std::string page = "services.html?downloads=" + downloads.string() +
                             "&outside=" + (sandbox.root / "home").string() + "&project=" + project.string();
    // The scripted answers are used in order: the first save dialog gets the chosen file, the
    // second gets null, which stands for cancelling, and the folder picker gets the project.
    auto app =
        start(sandbox, page,
              {{"VADIVARI_TEST_DIALOG", json::array({chosen.string(), nullptr, project.string()}).dump()}});
    const json r = report_with(*app, "services")["services"];
    // Builds the refusal for a command that the capability table does not grant, so a service's
    // own error cannot pass for it.
    const auto acl = [](const std::string& command) {
        return json{{"err", "Command " + command + " not allowed by ACL"}};
    };
    // Each result is {"ok": value} or {"err": message}. An ok of null belongs to a command that
    // succeeded with nothing to return.
    EXPECT_EQ(r["name"], (json{{"ok", "VadiVari"}}));
    EXPECT_EQ(r["version"], (json{{"ok", "0.5.8"}}));
    EXPECT_EQ(r["themeDark"], (json{{"ok", nullptr}}));
    // The dark theme must reach both the window's own answer and the page's media query. The later
    // reading, once the theme is left to the system, is light.
    EXPECT_EQ(r["windowTheme"], (json{{"ok", "dark"}}));
    EXPECT_EQ(r["darkMedia"], true);
    // Only a part of the message is compared, so the rest of its wording is free to change.
    EXPECT_NE(r["themeBad"]["err"].get<std::string>().find("unknown variant `sepia`"), std::string::npos);
    EXPECT_EQ(r["themeSystem"], (json{{"ok", nullptr}}));
    EXPECT_EQ(r["windowThemeAfter"], (json{{"ok", "light"}}));
    EXPECT_EQ(r["fullscreen"], (json{{"ok", false}}));
    EXPECT_EQ(r["innerSize"], (json{{"ok", {{"width", 1100}, {"height", 760}}}}));
    EXPECT_EQ(r["maximize"], (json{{"ok", nullptr}}));
    EXPECT_EQ(r["maximized"], (json{{"ok", true}}));
    EXPECT_EQ(r["restored"], (json{{"ok", false}}));
    // Refused for the page even though the program shows this window itself: the grant concerns
    // who asks, not what can be done.
    EXPECT_EQ(r["windowShow"], acl("plugin:window|show"));
    EXPECT_EQ(r["windowMaximizeUngranted"], acl("plugin:window|maximize"));
    EXPECT_EQ(r["windowSetFocus"], acl("plugin:window|set_focus"));
    EXPECT_EQ(r["processExit"], acl("plugin:process|exit"));
    EXPECT_EQ(r["fsRead"], acl("plugin:fs|read_file"));

    // The save dialog's answer, outside Downloads, is written once; a second write there is refused.
    EXPECT_EQ(r["saved"], (json{{"ok", chosen.string()}}));
    EXPECT_EQ(r["writeSaved"], (json{{"ok", nullptr}}));
    // Reads the file itself, because an ok answer alone would not prove that the bytes were
    // written.
    EXPECT_EQ(vv::testing::read_text(chosen), "{\"dias\": 365}\n");
    EXPECT_EQ(r["writeSavedAgain"], (json{{"err", "forbidden path: " + chosen.string()}}));
    EXPECT_EQ(r["cancelled"], (json{{"ok", nullptr}}));
    EXPECT_EQ(r["writeDownloads"], (json{{"ok", nullptr}}));
    EXPECT_EQ(vv::testing::read_text(downloads / "conversa.md"), "# Olá\n");
    // This path starts with the Downloads folder as text, so a plain prefix comparison would admit
    // it. The ".." leads out to home/fora.txt.
    EXPECT_EQ(r["writeClimbing"], (json{{"err", "forbidden path: " + downloads.string() + "/../fora.txt"}}));
    EXPECT_EQ(r["writeOutside"],
              (json{{"err", "forbidden path: " + (sandbox.root / "home" / "fora.txt").string()}}));
    // One check serves both refusals above, since the climbing path and the outside path name the
    // same file.
    EXPECT_FALSE(fs::exists(sandbox.root / "home" / "fora.txt"));
    // The scripted dialog was asked for the export's name and filter, in Downloads, modal to the page's
    // window.
    const auto dialog = app->next_line("DIALOG", 1s);
    ASSERT_TRUE(dialog);
    const json asked = json::parse(*dialog);
    EXPECT_EQ(asked["kind"], "save");
    EXPECT_EQ(asked["fileName"], "vadivari-atividade.json");
    EXPECT_EQ(asked["folder"], downloads.string());
    EXPECT_EQ(asked["parent"], "main");
    EXPECT_EQ(asked["filters"], (json::array({{{"name", "JSON"}, {"extensions", {"json"}}}})));
    // The second save dialog is the cancelled one. It has to be read here so that the next DIALOG
    // line is the folder picker's.
    EXPECT_EQ(json::parse(app->next_line("DIALOG", 1s).value_or("{}"))["kind"], "save");
    EXPECT_EQ(r["pickProject"], (json{{"ok", project.string()}}));
    const json picker = json::parse(app->next_line("DIALOG", 1s).value_or("{}"));
    EXPECT_EQ(picker["kind"], "open_folder");
    EXPECT_EQ(picker["title"], "Escolhe a pasta do projeto");
    EXPECT_EQ(picker["folder"], project.string());
    EXPECT_EQ(picker["parent"], "main");

    EXPECT_EQ(r["openHttps"], (json{{"ok", nullptr}}));
    EXPECT_EQ(r["openMailto"], (json{{"ok", nullptr}}));
    // The lines come in the order of the calls, and these two are the admitted URLs.
    EXPECT_EQ(app->next_line("OPENED", 1s), "https://example.org/ajuda?x=1");
    EXPECT_EQ(app->next_line("OPENED", 1s), "mailto:ajuda@example.org");
    EXPECT_EQ(r["openFile"], (json{{"err", "Not allowed to open url file:///etc/passwd"}}));
    EXPECT_EQ(r["openJavascript"], (json{{"err", "Not allowed to open url javascript:alert(1)"}}));
    EXPECT_EQ(r["openData"], (json{{"err", "Not allowed to open url data:text/html,<b>x</b>"}}));
    // None of the three refused URLs reached the opener, whatever the page was told.
    EXPECT_FALSE(app->next_line("OPENED", 300ms));
    EXPECT_EQ(r["reveal"], (json{{"err", "Not allowed to reveal path " + downloads.string()}}));
    EXPECT_EQ(r["deepLink"], (json{{"ok", nullptr}}));
    // The command is granted and gets as far as the updater, which has no feed because this start
    // sets none.
    EXPECT_EQ(r["updaterCheck"], (json{{"err", "no update feed is configured"}}));
    EXPECT_EQ(r["dragging"], (json{{"ok", nullptr}}));

    // The page's close button hides the window; the program goes on.
    EXPECT_EQ(report_with(*app, "close")["close"], (json{{"ok", nullptr}}));
    // Closing the main window would end many programs, so both halves are checked: the window is
    // gone and the process still runs.
    EXPECT_TRUE(wait_until([&] { return !main_window(app->pid()); }));
    EXPECT_TRUE(app->running());
}

#ifdef SERVICES_TEST_HOOKS
// A feed on loopback with a package signed by a key made for the test, and the program installed as a copy
// of the fixture in a folder of its own.
class ServicesUpdate : public ::testing::Test {
protected:
    // The update replaces the program's own file, so it works on a copy and the built fixture
    // stays whole. The copy's first bytes are kept for comparison after a refusal.
    ServicesUpdate() {
        installed = sandbox.root / "app" / "vadivari";
        fs::copy_file(SERVICES_FIXTURE, installed);
        fs::permissions(installed, fs::perms(0755));
        original = vv::testing::read_text(installed);
    }

    void offer(const std::string& signature_file, vv::testing::CannedAnswer package) {
        // The manifest carries the whole signature file in Base64, which turns its several lines
        // into one JSON string. The package is fetched separately, so the two can be made to
        // disagree.
        const json manifest = {
            {"version", "0.6.0"},
            {"notes", "Correções"},
            {"platforms",
             {{"linux-x86_64",
               {{"url", server.url("/pkg")}, {"signature", vv::testing::base64(signature_file)}}}}}};
        server.answer("/latest.json", {200, manifest.dump(), "application/json"});
        server.answer("/pkg", std::move(package));
    }

    // `key` is the one the program will accept. A test can sign with another key and still start
    // the program with this one.
    std::unique_ptr<ChildProcess> start_installed(const vv::testing::MinisignSigner& key) {
        return start(
            sandbox, "update.html",
            {{"SERVICES_FEED", server.url("/latest.json")}, {"SERVICES_PUBKEY", key.public_key_base64()}},
            installed.string());
    }

    Sandbox sandbox;
    vv::testing::LoopbackServer server;
    vv::testing::MinisignSigner signer;
    fs::path installed;
    std::string original;
};

// The new version: prints a report of its own, so the test sees that the restart ran it.
const std::string kNewProgram = "#!/bin/sh\necho 'REPORT {\"restarted\": \"0.6.0\"}'\nexit 0\n";

TEST_F(ServicesUpdate, AVerifiedUpdateIsInstalledAndTheRestartRunsIt) {
    offer(signer.sign(vv::testing::bytes_of(kNewProgram)), {200, kNewProgram});
    auto app = start_installed(signer);
    const json r = report_with(*app, "update")["update"];
    EXPECT_EQ(r["check"]["ok"]["version"], "0.6.0");
    EXPECT_EQ(r["check"]["ok"]["currentVersion"], "0.5.8");
    EXPECT_EQ(r["check"]["ok"]["body"], "Correções");
    EXPECT_EQ(r["install"], (json{{"ok", nullptr}}));
    // The announced length, the bytes counted during the download and the package's size must all
    // agree.
    EXPECT_EQ(r["events"]["first"],
              (json{{"event", "Started"}, {"data", {{"contentLength", kNewProgram.size()}}}}));
    EXPECT_EQ(r["events"]["last"], (json{{"event", "Finished"}}));
    EXPECT_EQ(r["events"]["received"], kNewProgram.size());
    EXPECT_EQ(vv::testing::read_text(installed), kNewProgram);
    // The new file needs its execute permission, without which the restart could not run it.
    EXPECT_EQ(fs::status(installed).permissions(), fs::perms(0755));
    // The feed got the client header, never a token.
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests[0].find("x-vorn-client: vadivari-desktop/0.5.8 (linux)"), std::string::npos);
    // Without its first letter the word matches "Authorization" as well as "authorization".
    EXPECT_EQ(requests[0].find("uthorization"), std::string::npos);

    // Read through the same child as before the update: the new program writes to the output that
    // the old one had.
    EXPECT_EQ(report_with(*app, "restarted")["restarted"], "0.6.0");
    EXPECT_EQ(app->wait_exit(10s), 0);
}

TEST_F(ServicesUpdate, RefusedPackagesLeaveTheInstalledProgramUntouched) {
    vv::testing::MinisignSigner stranger;
    // Sends 20 bytes but announces the full size, so the transfer itself is incomplete. The
    // "truncated package" case below announces its 20 bytes correctly and is stopped by the
    // signature instead.
    vv::testing::CannedAnswer cut{200, kNewProgram.substr(0, 20), "application/octet-stream",
                                  kNewProgram.size()};
    struct Case {
        const char* name;
        std::string signature;
        vv::testing::CannedAnswer package;
        const char* error_part;
    };
    // Each case expects the reason of the step that should stop it: the key id for a stranger's
    // signature, the signature for other or missing bytes, and the download for a broken transfer.
    const std::vector<Case> cases = {
        {"bad signature",
         signer.sign(vv::testing::bytes_of("#!/bin/sh\necho other\n")),
         {200, kNewProgram},
         "signature"},
        {"wrong key", stranger.sign(vv::testing::bytes_of(kNewProgram)), {200, kNewProgram}, "key id"},
        {"truncated package",
         signer.sign(vv::testing::bytes_of(kNewProgram)),
         {200, kNewProgram.substr(0, 20)},
         "signature"},
        {"transfer cut short", signer.sign(vv::testing::bytes_of(kNewProgram)), cut, "failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.signature, c.package);
        // A new process for each case, with the same accepted key, so nothing a refused update
        // left in memory can affect the next.
        auto app = start_installed(signer);
        const json r = report_with(*app, "update")["update"];
        ASSERT_TRUE(r["install"].contains("err")) << r.dump();
        EXPECT_NE(r["install"]["err"].get<std::string>().find(c.error_part), std::string::npos) << r.dump();
        EXPECT_EQ(vv::testing::read_text(installed), original);
        // Exactly one entry, the program itself: a refused update must leave no partial download
        // or backup beside it. The iterator made without a path is the end.
        EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), fs::directory_iterator()),
                  1);
        // Nothing restarts: the page does not ask, and the program runs on.
        EXPECT_TRUE(app->running());
    }
}
#endif

} // namespace
