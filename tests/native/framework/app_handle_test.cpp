/*
 * Drives the application handle against a fake host whose main loop moves only when a test calls
 * drain(). Emits, window requests and channel messages queue up there, and the host records what
 * reached a page or window as text, so order can be compared exactly. The test's own thread counts
 * as the main thread; other threads are started where a request has to cross over.
 */
#include "fake_host.hpp"
#include "framework/channel.hpp"
#include "framework/command.hpp"
#include "framework/deep_link.hpp"

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using vv::json;

TEST(AppHandle, EmitsReachListeningPagesInWindowOrderAfterEarlierEmits) {
    vv::testing::FakeApp fake;
    for (const char* label : {"main", "b", "c"}) {
        fake.host->add_window(label, true);
    }
    // Listening starts in another order than the windows were added, so "main" before "c" in the
    // result can only come from the window order.
    fake.app.events().listen("c", "x");
    fake.app.events().listen("main", "x");
    fake.app.events().listen("b", "y");

    fake.app.emit("x", json{{"n", 1}});
    fake.app.emit("y", json{{"n", 2}});
    fake.app.emit_to("b", "x", json{{"n", 3}}); // b does not listen to x
    fake.app.emit_to("c", "x", json{{"n", 4}});
    EXPECT_TRUE(fake.host->deliveries.empty()); // only on the main loop
    fake.host->drain();
    // Four emits give four deliveries: the first reaches two pages, the second only b, the third
    // nobody, the last only c.
    EXPECT_EQ(fake.host->deliveries, (std::vector<std::string>{
                                         R"(main {"event":"x","payload":{"n":1}})",
                                         R"(c {"event":"x","payload":{"n":1}})",
                                         R"(b {"event":"y","payload":{"n":2}})",
                                         R"(c {"event":"x","payload":{"n":4}})",
                                     }));

    // A page that navigated away listens to nothing.
    fake.host->deliveries.clear();
    fake.app.events().forget("main");
    fake.app.emit("x", json(nullptr));
    fake.host->drain();
    EXPECT_EQ(fake.host->deliveries, (std::vector<std::string>{R"(c {"event":"x","payload":null})"}));
}

TEST(AppHandle, WindowOperationsFromOtherThreadsAreRequestsToTheMainThread) {
    vv::testing::FakeApp fake;
    fake.host->add_window("main", false);
    auto window = fake.app.window("main");
    ASSERT_TRUE(window);
    EXPECT_FALSE(fake.app.window("nope"));

    std::thread([&] {
        // True here means only that the request was accepted; nothing has happened to the window
        // until the drain.
        EXPECT_TRUE(window->show());
        EXPECT_TRUE(window->set_focus());
        EXPECT_TRUE(window->close());
    }).join();
    EXPECT_TRUE(fake.host->ops.empty());
    fake.host->drain();
    EXPECT_EQ(fake.host->ops, (std::vector<std::string>{"show main", "focus main", "close main"}));

    // On the main thread they run at once and answer for themselves.
    fake.host->ops.clear();
    EXPECT_TRUE(window->hide());
    EXPECT_EQ(fake.host->ops, (std::vector<std::string>{"hide main"}));
    // A window reference can be made for a label that does not exist; the operation then reports
    // the failure.
    EXPECT_FALSE(vv::fw::WindowRef(fake.app, "gone").show());
}

TEST(AppHandle, AVisibilityQueryFromAPoolThreadWaitsForTheMainThread) {
    vv::testing::FakeApp fake;
    fake.host->add_window("main", true);
    auto answer = std::async(std::launch::async, [&] { return fake.app.window("main")->is_visible(); });
    // The drain must come after the question has been posted. An earlier one would find nothing to
    // run, and answer.get() would wait forever.
    while (fake.host->posted() == 0) {
        std::this_thread::yield();
    }
    fake.host->drain();
    auto visible = answer.get();
    // Two layers: whether the question could be asked, then the answer itself.
    ASSERT_TRUE(visible);
    EXPECT_TRUE(*visible);
}

TEST(AppHandle, AfterTheLoopEndsRequestsFailWithOneText) {
    vv::testing::FakeApp fake;
    fake.host->add_window("main", true);
    fake.host->closed = true;
    // Asked from another thread on purpose, since on the main thread the operation would run at
    // once and not need the loop.
    auto status = std::async(std::launch::async, [&] { return fake.app.window("main")->show(); }).get();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), vv::fw::kLoopClosedText);
    // A query has to wait for its answer, so with the loop closed it must fail at once rather than
    // block.
    auto visible =
        std::async(std::launch::async, [&] { return fake.app.window("main")->is_visible(); }).get();
    ASSERT_FALSE(visible);
    EXPECT_EQ(visible.error(), vv::fw::kLoopClosedText);
}

TEST(AppHandle, ServicesAndStateAreFoundByType) {
    vv::testing::FakeApp fake;
    auto deep_link = std::make_shared<vv::fw::DeepLinkService>();
    fake.core->services.push_back(deep_link);
    // The same object comes back, not a copy.
    EXPECT_EQ(fake.app.service<vv::fw::DeepLinkService>(), deep_link.get());
    fake.core->states.manage(std::make_shared<int>(7));
    EXPECT_EQ(fake.app.state<int>(), 7);
    EXPECT_EQ(fake.app.try_state<double>(), nullptr);
    EXPECT_THROW(fake.app.state<double>(), std::logic_error);
}

TEST(PluginCommands, ANameOfferedTwiceIsAStartUpError) {
    vv::fw::PluginCommands commands;
    EXPECT_TRUE(commands.add("plugin:a|b", [](vv::fw::CommandRequest&) {}));
    // The second offer is refused by the return value, so the caller has to check it.
    EXPECT_FALSE(commands.add("plugin:a|b", [](vv::fw::CommandRequest&) {}));
    EXPECT_NE(commands.find("plugin:a|b"), nullptr);
    EXPECT_EQ(commands.find("plugin:a|c"), nullptr);
}

TEST(Channel, MessagesCarryTheirOrder) {
    vv::testing::FakeApp fake;
    vv::fw::CommandRequest request;
    // The channel takes its application and target page from the request; the argument gives only
    // the number.
    request.app = fake.app;
    request.webview_label = "main";
    auto channel = vv::fw::Channel::from_argument(request, json(3));
    ASSERT_TRUE(channel);
    // The number must be a JSON number and not negative: "3" as text and -1 are both refused.
    EXPECT_FALSE(vv::fw::Channel::from_argument(request, json("3")));
    EXPECT_FALSE(vv::fw::Channel::from_argument(request, json(-1)));
    EXPECT_TRUE(channel->send(json{{"event", "Started"}}));
    EXPECT_TRUE(channel->send(json{{"event", "Finished"}}));
    fake.host->drain();
    // The index starts at 0 and grows by one per message, so the page can put messages in order.
    EXPECT_EQ(fake.host->deliveries,
              (std::vector<std::string>{R"(main {"channel":3,"index":0,"message":{"event":"Started"}})",
                                        R"(main {"channel":3,"index":1,"message":{"event":"Finished"}})"}));
}

} // namespace
