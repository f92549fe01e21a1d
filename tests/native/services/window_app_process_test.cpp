/*
 * Sends commands by full name through a ServiceCaller into the app, window and process services,
 * each built on a FakeApp. An assertion then reads either the reply or what a fake recorded: the
 * theme callback's vectors, the recording controls' call log, or the host's operation log and quit
 * code. Each test builds its own fake, so nothing carries over between tests. Windows have to be
 * added to the fake host before the window commands run, because those act on the caller's window.
 */
#include "framework/app_service.hpp"
#include "framework/process_service.hpp"
#include "framework/window_service.hpp"
#include "service_call.hpp"

#include <gtest/gtest.h>

namespace {

using vv::json;
using vv::testing::FakeApp;
using vv::testing::ServiceCaller;

// Sets just the values that the identity test reads back; the remaining context fields keep their
// defaults.
vv::AppContext identity() {
    vv::AppContext context;
    context.package.name = "VadiVari";
    context.version_text = "0.5.8";
    context.identifier = "ai.kelvadore.chat";
    return context;
}

TEST(AppService, AnswersTheIdentity) {
    FakeApp fake(identity());
    vv::fw::AppService service;
    ServiceCaller caller(fake, service);
    EXPECT_EQ(caller.call("plugin:app|name").value, "VadiVari");
    EXPECT_EQ(caller.call("plugin:app|version").value, "0.5.8");
    EXPECT_EQ(caller.call("plugin:app|identifier").value, "ai.kelvadore.chat");
    EXPECT_EQ(caller.call("plugin:app|framework_version").value, vv::fw::kFrameworkVersion);
    EXPECT_EQ(caller.call("plugin:app|supports_multiple_windows").value, true);
    EXPECT_TRUE(caller.call("plugin:app|bundle_type").ok);
    // For the two listener commands a successful reply is the whole check; the replied value is
    // not looked at.
    EXPECT_TRUE(caller.call("plugin:app|register_listener", json{{"event", "x"}, {"handler", 3}}).ok);
    EXPECT_TRUE(caller.call("plugin:app|remove_listener", json{{"event", "x"}, {"id", 3}}).ok);
}

TEST(AppService, SetsTheThemeOnTheMainThread) {
    FakeApp fake;
    std::vector<std::optional<vv::fw::AppTheme>> asked;
    // Filled in step with the list of themes, so entry n tells which thread carried request n.
    std::vector<bool> on_main;
    vv::fw::AppService service([&](std::optional<vv::fw::AppTheme> theme) -> vv::Status {
        asked.push_back(theme);
        on_main.push_back(fake.app.on_main_thread());
        return vv::ok();
    });
    ServiceCaller caller(fake, service);
    EXPECT_TRUE(caller.call("plugin:app|set_app_theme", json{{"theme", "dark"}}).ok);
    EXPECT_TRUE(caller.call("plugin:app|set_app_theme", json{{"theme", "light"}}).ok);
    // An explicit null and a missing key must both arrive as nullopt, which is why the expected
    // list ends with two of them.
    EXPECT_TRUE(caller.call("plugin:app|set_app_theme", json{{"theme", nullptr}}).ok);
    EXPECT_TRUE(caller.call("plugin:app|set_app_theme", json::object()).ok);
    const std::vector<std::optional<vv::fw::AppTheme>> expected = {
        vv::fw::AppTheme::dark, vv::fw::AppTheme::light, std::nullopt, std::nullopt};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(on_main, std::vector<bool>(4, true));

    // One unknown word and one value of the wrong type. Searching from position 0 and expecting 0
    // makes this a prefix test, so the detail after the fixed text may vary.
    for (const json& bad : {json{{"theme", "sepia"}}, json{{"theme", 1}}}) {
        auto refused = caller.call("plugin:app|set_app_theme", bad);
        EXPECT_EQ(refused.error.rfind("invalid args `theme` for command `set_app_theme`", 0), 0u)
            << refused.error;
    }
    // Still four calls: the two refused values never reached the callback.
    EXPECT_EQ(asked.size(), 4u);
}

// Records which window each action and query reached.
class RecordingControls final : public vv::fw::WindowControls {
public:
    vv::Status act(const std::string& label, vv::fw::WindowAction action) override {
        // The action is logged as its integer, so the expected strings depend on the enumerator
        // order: minimize gives 0, toggle_maximize 1 and start_dragging 2.
        calls.push_back(label + " " + std::to_string(int(action)));
        return vv::ok();
    }
    vv::Result<json> query(const std::string& label, std::string_view name, const json&) override {
        // Logged before the answer is chosen, so a query that fails still leaves its trace.
        calls.push_back(label + " " + std::string(name));
        if (name == "is_fullscreen") {
            return json(false);
        }
        return vv::error("no such window");
    }
    std::vector<std::string> calls;
};

TEST(WindowService, ActsOnTheCallingWindowOnly) {
    FakeApp fake;
    fake.host->add_window("main", true);
    fake.host->add_window("work-1", true);
    // Shared with the service so that the test can still read the log after handing the controls
    // over.
    auto controls = std::make_shared<RecordingControls>();
    vv::fw::WindowService service(controls);
    ServiceCaller caller(fake, service);
    // A label in the arguments names nothing: the caller's own window is the one.
    const json other = {{"label", "work-1"}};
    EXPECT_TRUE(caller.call("plugin:window|minimize", other).ok);
    EXPECT_TRUE(caller.call("plugin:window|toggle_maximize", other).ok);
    EXPECT_TRUE(caller.call("plugin:window|start_dragging").ok);
    EXPECT_EQ(caller.call("plugin:window|is_fullscreen").value, false);
    EXPECT_EQ(caller.call("plugin:window|title").error, "no such window");
    EXPECT_EQ(controls->calls,
              (std::vector<std::string>{"main 0", "main 1", "main 2", "main is_fullscreen", "main title"}));
    // Closing is a close request of the caller's window, which the window-event hooks answer.
    EXPECT_TRUE(caller.call("plugin:window|close", other).ok);
    // The close is looked for as the newest entry in the host's log, not among the controls'
    // actions.
    EXPECT_EQ(fake.host->ops.back(), "close main");
    EXPECT_EQ(caller.call("plugin:window|get_all_windows").value, json::array({"main", "work-1"}));
    // Walks the framework's own list, so a query added there is covered without a change here.
    for (const auto query : vv::fw::kWindowQueries) {
        EXPECT_TRUE(caller.offers("plugin:window|" + std::string(query))) << query;
    }
    // Only the page's four actions and the queries: nothing that shows, hides or moves a window.
    for (const char* absent : {"plugin:window|show", "plugin:window|hide", "plugin:window|set_focus",
                               "plugin:window|maximize", "plugin:window|set_position"}) {
        EXPECT_FALSE(caller.offers(absent)) << absent;
    }
}

TEST(ProcessService, RestartNeedsTheSavedExecutable) {
    FakeApp fake;
    vv::fw::ProcessService service;
    ServiceCaller caller(fake, service);
    // With no file at this path, restart has to come back with an error instead of replacing the
    // test process.
    fake.core->executable = "/nonexistent/vadivari";
    auto refused = caller.call("plugin:process|restart");
    EXPECT_EQ(refused.error.rfind(vv::fw::kRestartFailedText, 0), 0u) << refused.error;

    EXPECT_TRUE(caller.call("plugin:process|exit", json{{"code", 3}}).ok);
    // The fake host stores the code, so the exit command can be observed while the test goes on
    // running.
    EXPECT_EQ(fake.host->quit_code, 3);
    EXPECT_FALSE(caller.call("plugin:process|exit", json{{"code", "x"}}).ok);
}

} // namespace
