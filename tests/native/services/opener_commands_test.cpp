/*
 * Checks which URLs may leave the program and how they reach xdg-open. The system tests run a real
 * child process, a script put first on PATH that notes what it was given and then ends, fails or
 * lingers. The service tests replace the system with a callback and send commands through the
 * plugin interface, so they can see which URLs passed the admission check. The last one blocks
 * that callback on a future to show that callers are not held while an opening is still waiting.
 */
#include "framework/opener.hpp"
#include "service_call.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <glib.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using vv::json;
using namespace std::chrono_literals;

// A stand-in xdg-open first on PATH: it notes its process id and its arguments, then runs `body`.
class StandInOpener {
public:
    // The old PATH stays behind the new folder, so the script can still find programs such as
    // sleep.
    explicit StandInOpener(const std::string& body)
        : m_folder("vv-opener"),
          m_path("PATH", m_folder.path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "")) {
        // printf repeats its format for each argument, with the count first. One URL u is noted as
        // "1|u|"; a URL split at its space would be noted with a count of 2.
        const auto script = m_folder / "xdg-open";
        vv::testing::write_text(script, "#!/bin/sh\necho $$ > \"" + (m_folder / "pid").string() +
                                            "\"\nprintf '%s|' \"$#\" \"$@\" > \"" +
                                            (m_folder / "args").string() + "\"\n" + body + "\n");
        ::chmod(script.c_str(), 0755);
    }
    // What the script noted, once it has (a script still running may not have got that far yet).
    std::string args() const { return noted("args"); }
    // $$ is the process id of the script's shell. std::stol stops at the newline, and throws if
    // nothing was noted in time.
    pid_t pid() const { return static_cast<pid_t>(std::stol(noted("pid"))); }

private:
    // Polls for up to ten seconds. Empty text counts as not written yet, because the shell's '>'
    // creates the file before anything is in it.
    std::string noted(const char* name) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::string text = vv::testing::read_text(m_folder / name);
        while (text.empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            text = vv::testing::read_text(m_folder / name);
        }
        return text;
    }

    // Must come before m_path: members are initialised in this order, and the new PATH is built
    // from the folder's path.
    vv::testing::TempFolder m_folder;
    vv::testing::ScopedEnv m_path;
};

TEST(SystemOpener, AFailureReportedWithinTheWaitIsTheOpensFailure) {
    struct Case {
        const char* body;
        std::chrono::milliseconds wait;
        bool opened;
        const char* error;
    };
    const Case cases[] = {
        // The browser it started refused to run (Chromium as root without --no-sandbox).
        {"exit 4", vv::fw::kOpenerAnswerWait, false, "xdg-open failed with exit status 4"},
        {"kill -TERM $$", vv::fw::kOpenerAnswerWait, false, "xdg-open was ended by signal 15"},
        {"exit 0", vv::fw::kOpenerAnswerWait, true, ""},
        // A browser that it started and that stays open.
        {"sleep 1", 100ms, true, ""},
        // The failure comes after the wait: the URL was handed on by then.
        {"sleep 1; exit 4", 100ms, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        StandInOpener stand_in(c.body);
        const auto started = std::chrono::steady_clock::now();
        auto opened = vv::fw::open_with_system_within("https://example.org/a b;$(touch x)", c.wait);
        // The bound lies below the scripts' one-second sleep. A call that waited for the script's
        // end instead of its 100ms would take at least 1000ms and fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
        EXPECT_EQ(static_cast<bool>(opened), c.opened);
        if (!opened) {
            EXPECT_EQ(opened.error(), c.error);
        }
        // One argument, as it was, never through a shell.
        EXPECT_EQ(stand_in.args(), "1|https://example.org/a b;$(touch x)|");
    }
}

TEST(SystemOpener, AnOpenerStillRunningAfterTheWaitIsReapedWhenItEnds) {
    // The script outlives the 50ms wait, so the open succeeds while the child is still running and
    // somebody has to collect it later.
    StandInOpener stand_in("sleep 0.3");
    ASSERT_TRUE(vv::fw::open_with_system_within("https://example.org", 50ms));
    const pid_t pid = stand_in.pid();
    // A zombie still answers kill(pid, 0); a reaped child no longer does.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
        // nullptr means the default main context, and FALSE keeps the call from blocking. Sources
        // waiting there get their turn while the loop still watches its deadline.
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(::kill(pid, 0), -1);
    // ESRCH says that the process is gone; another error, such as EPERM, would mean that it still
    // exists.
    EXPECT_EQ(errno, ESRCH);
}

TEST(OpenerCommands, OnlyWebMailAndPhoneLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is compared without regard to case, and a web link needs "//" and a host. A space
    // is refused in the host or before the scheme, yet the next test has one admitted in a path.
    const Case cases[] = {
        {"https://chat.kelvadore.ai/ajuda", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/x", true},
        {"mailto:ajuda@example.org?subject=Ol%C3%A1", true},
        {"tel:+351210000000", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>x</script>", false},
        {"kelvadore://auth?code=x", false},
        {"vadivari://localhost/index.html", false},
        {"ftp://example.org/x", false},
        {"http:no-host", false},
        {"https:///path-only", false},
        {"/relative/path", false},
        {"example.org", false},
        {" https://example.org", false},
        {"https://exa mple.org", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(vv::fw::is_openable_url(c.url), c.openable);
    }
}

TEST(OpenerCommands, OpenUrlHandsOnlyAdmittedUrlsToTheSystem) {
    vv::testing::FakeApp fake;
    std::vector<std::string> opened;
    // Plays the system: it notes what it receives and fails for one URL only, so `opened` lists
    // exactly what got past the check.
    vv::fw::OpenerService service([&](const std::string& url) {
        opened.push_back(url);
        return url == "https://example.org/falha" ? vv::Status(vv::error("xdg-open failed")) : vv::ok();
    });
    vv::testing::ServiceCaller caller(fake, service);
    EXPECT_TRUE(caller.call("plugin:opener|open_url", json{{"url", "https://example.org/a b"}}).ok);
    EXPECT_EQ(caller.call("plugin:opener|open_url", json{{"url", "file:///etc/passwd"}}).error,
              "Not allowed to open url file:///etc/passwd");
    EXPECT_EQ(caller.call("plugin:opener|open_url", json{{"url", "https://example.org/falha"}}).error,
              "xdg-open failed");
    // A program named by the page never runs.
    auto with =
        caller.call("plugin:opener|open_url", json{{"url", "https://example.org"}, {"with", "/bin/sh"}});
    EXPECT_FALSE(with.ok);
    EXPECT_FALSE(caller.call("plugin:opener|open_url", json{{"url", 5}}).ok);
    // Two of the five calls arrived. The failing URL is among them, since it was admitted and
    // failed only afterwards; the file URL, the call with a program and the number never got this
    // far.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b", "https://example.org/falha"}));

    EXPECT_EQ(
        caller.call("plugin:opener|reveal_item_in_dir", json{{"paths", {"/home/u/Downloads/a.pdf"}}}).error,
        "Not allowed to reveal path /home/u/Downloads/a.pdf");
    // A refused reveal must not reach the opener by another way.
    EXPECT_EQ(opened.size(), 2u);
}

TEST(OpenerCommands, TheOpenersWaitHoldsNeitherTheMainThreadNorTheCallsBehind) {
    vv::testing::FakeApp fake;
    std::promise<void> release;
    // A shared future, because two openings wait for the same release.
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> link_done;
    std::vector<std::string> asked;
    // The two openings can overlap on different threads, so the list needs a lock.
    std::mutex asked_mutex;
    vv::fw::OpenerService service([&, released](const std::string& url) {
        {
            std::lock_guard<std::mutex> lock(asked_mutex);
            asked.push_back(url);
        }
        // Bounded, so an opener run on the calling thread makes the timing check below fail
        // instead of hanging the test.
        released.wait_for(3s);
        if (url == "https://example.org/link") {
            link_done.set_value();
        }
        return vv::Status(vv::error("xdg-open failed with exit status 4"));
    });
    vv::fw::PluginCommands commands;
    ASSERT_TRUE(service.setup(fake.app, commands));

    // A link the main window's navigation policy hands on.
    const auto started = std::chrono::steady_clock::now();
    fake.app.open_external("https://example.org/link");
    // The page's command, on the delivery thread.
    std::promise<std::string> envelope;
    auto settled = envelope.get_future();
    vv::fw::CommandRequest request;
    request.name = "plugin:opener|open_url";
    request.args = json{{"url", "https://example.org/page"}};
    request.app = fake.app;
    request.responder = vv::fw::Responder([&envelope](std::string e) { envelope.set_value(std::move(e)); });
    (*commands.find("plugin:opener|open_url"))(request);
    // One second is well under the callback's three: had either call run the opener in place, it
    // would have taken longer than this.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // The opener is still held, so an envelope here would be an answer given before the result was
    // known.
    EXPECT_NE(settled.wait_for(0ms), std::future_status::ready);

    release.set_value();
    ASSERT_EQ(settled.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(json::parse(settled.get()),
              (json{{"ok", false}, {"error", "xdg-open failed with exit status 4"}}));
    // The link has no envelope to wait for. Its URL was added to the list before link_done was
    // set, so both entries are in place when they are counted.
    link_done.get_future().wait();
    std::lock_guard<std::mutex> lock(asked_mutex);
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
