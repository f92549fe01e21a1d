/*
 * Checks the main-window functions and the second-start callback against a fake host instead of a
 * real display. Each test adds labelled windows, calls the shell function directly, then reads the
 * effects back: ops lists the host calls in order, visible gives a window's state, and deliveries
 * holds the events that reached a page. Because ops keeps growing, a test that wants to judge a
 * single call clears it first.
 */
#include "../framework/fake_host.hpp"
#include "framework/deep_link.hpp"
#include "lib/main_window.hpp"

#include <gtest/gtest.h>

namespace {

using Ops = std::vector<std::string>;

TEST(MainWindow, ShowAndToggleActOnlyOnTheWindowLabelledMain) {
    vv::testing::FakeApp fake;
    fake.host->add_window("work-1", false);
    vv::shell::show_main_window(fake.app);
    vv::shell::toggle_main_window(fake.app);
    // An empty list also shows that toggling did not even ask for visibility, since that question
    // would be recorded as "visible? main".
    EXPECT_TRUE(fake.host->ops.empty());

    fake.host->add_window("main", false);
    vv::shell::show_main_window(fake.app);
    EXPECT_EQ(fake.host->ops, (Ops{"show main", "focus main"}));

    // Shown and focused again even when already visible.
    fake.host->ops.clear();
    vv::shell::show_main_window(fake.app);
    EXPECT_EQ(fake.host->ops, (Ops{"show main", "focus main"}));
}

TEST(MainWindow, ToggleHidesAVisibleWindowAndShowsAHiddenOne) {
    vv::testing::FakeApp fake;
    fake.host->add_window("main", true);
    vv::shell::toggle_main_window(fake.app);
    EXPECT_FALSE(fake.host->visible("main"));
    vv::shell::toggle_main_window(fake.app);
    EXPECT_TRUE(fake.host->visible("main"));
    // The exact order matters: each toggle asks first and acts on the answer, so the visible start
    // gives a hide and the second round a show with focus.
    EXPECT_EQ(fake.host->ops,
              (Ops{"visible? main", "hide main", "visible? main", "show main", "focus main"}));
}

TEST(MainWindow, AFailedVisibilityQueryCountsAsHidden) {
    vv::testing::FakeApp fake;
    fake.host->add_window("main", true);
    // The window really is visible here, so a working query would have led to "hide main".
    fake.host->visibility_fails = true;
    vv::shell::toggle_main_window(fake.app);
    EXPECT_EQ(fake.host->ops, (Ops{"visible? main", "show main", "focus main"}));
}

TEST(MainWindow, ACloseRequestOfAnyWindowIsCancelledAndHidesThatWindow) {
    vv::testing::FakeApp fake;
    fake.host->add_window("main", true);
    fake.host->add_window("work-3", true);
    const auto close = vv::fw::WindowEvent::close_requested();
    vv::shell::hide_on_close_handler(vv::fw::WindowRef(fake.app, "work-3"), close);
    EXPECT_TRUE(close.close_prevented());
    EXPECT_FALSE(fake.host->visible("work-3"));
    EXPECT_TRUE(fake.host->visible("main"));

    for (const auto& other : {vv::fw::WindowEvent::resized(10, 10), vv::fw::WindowEvent::destroyed()}) {
        vv::shell::hide_on_close_handler(vv::fw::WindowRef(fake.app, "main"), other);
        EXPECT_FALSE(other.close_prevented());
    }
    // The resize and destroy events added nothing: the single entry comes from the close request.
    EXPECT_EQ(fake.host->ops, (Ops{"hide work-3"}));
}

TEST(MainWindow, ASecondStartShowsTheWindowAndPassesOnlyAOneUrlCommandLine) {
    vv::AppContext context;
    context.plugins = {{"deep-link", {{"desktop", {{"schemes", {"kelvadore"}}}}}}};
    vv::testing::FakeApp fake(std::move(context));
    fake.core->arguments = {"/usr/bin/vadivari"};
    auto deep_link = std::make_shared<vv::fw::DeepLinkService>();
    ASSERT_TRUE(deep_link->setup(fake.app, fake.core->plugins));
    fake.core->services.push_back(deep_link);
    fake.host->add_window("main", false);
    fake.app.events().listen("main", vv::fw::kDeepLinkEvent);

    // Three arguments, then one: neither is the program followed by exactly one URL, so no event
    // may result.
    vv::shell::single_instance_callback(fake.app, {"/usr/bin/vadivari", "kelvadore://auth?code=1", "x"}, "/");
    vv::shell::single_instance_callback(fake.app, {"/usr/bin/vadivari"}, "/");
    // Draining comes before the check, so that an event still queued would show up as a delivery.
    fake.host->drain();
    EXPECT_TRUE(fake.host->deliveries.empty());

    vv::shell::single_instance_callback(fake.app, {"/usr/bin/vadivari", "kelvadore://auth?code=1"}, "/tmp");
    fake.host->drain();
    EXPECT_EQ(fake.host->deliveries,
              (Ops{R"(main {"event":"deep-link://new-url","payload":["kelvadore://auth?code=1"]})"}));
    EXPECT_TRUE(fake.host->visible("main"));
    // Three calls give three pairs: the two that passed on no link showed and focused the window
    // as well.
    EXPECT_EQ(fake.host->ops,
              (Ops{"show main", "focus main", "show main", "focus main", "show main", "focus main"}));
}

} // namespace
