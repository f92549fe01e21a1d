/*
 * These tests follow a deep link from configuration to page: schemes are read from the plugin
 * settings, a command line is searched for a link of such a scheme, and the service keeps the
 * latest link and emits it to listening windows. The service tests set the start arguments on a
 * fake application, run setup, and then look at both the service and the command that pages call.
 * Emitted events are read from the fake host after its queue has been drained.
 */
#include "fake_host.hpp"
#include "framework/command.hpp"
#include "framework/deep_link.hpp"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

vv::AppContext context_with_schemes(vv::ordered_json plugins) {
    vv::AppContext context;
    context.plugins = std::move(plugins);
    return context;
}

// In this JSON library a braced list whose elements are all pairs starting with a string becomes
// an object, so the outer levels are objects while the one-element list of schemes stays an array.
const vv::ordered_json kPlugins = {{"deep-link", {{"desktop", {{"schemes", {"kelvadore"}}}}}}};

TEST(DeepLink, SchemesComeFromTheConfiguration) {
    EXPECT_EQ(vv::fw::deep_link_schemes(context_with_schemes(kPlugins)), Args{"kelvadore"});
    // Scheme names come back in lower case and in their configured order, and the entry 3 is
    // dropped because it is not a string.
    EXPECT_EQ(vv::fw::deep_link_schemes(context_with_schemes(
                  {{"deep-link", {{"desktop", {{"schemes", {"KelVadore", 3, "outro"}}}}}}})),
              (Args{"kelvadore", "outro"}));
    // Absent settings, or a number where an object belongs, give an empty list instead of a
    // failure.
    EXPECT_TRUE(vv::fw::deep_link_schemes(context_with_schemes(vv::ordered_json::object())).empty());
    EXPECT_TRUE(vv::fw::deep_link_schemes(context_with_schemes({{"deep-link", {{"desktop", 1}}}})).empty());
}

TEST(DeepLink, OnlyTheProgramAndOneUrlOfTheScheme) {
    const Args schemes{"kelvadore"};
    struct Case {
        Args argv;
        std::optional<std::string> link;
    };
    const std::vector<Case> cases = {
        {{"/usr/bin/vadivari", "kelvadore://auth?state=s&code=c"}, "kelvadore://auth?state=s&code=c"},
        {{"/usr/bin/vadivari", "KELVADORE://auth?code=c"}, "KELVADORE://auth?code=c"},
        {{"/usr/bin/vadivari", "kelvadore:"}, "kelvadore:"},
        {{"/usr/bin/vadivari"}, std::nullopt},
        {{}, std::nullopt},
        {{"/usr/bin/vadivari", "kelvadore://auth?code=c", "--extra"}, std::nullopt},
        {{"/usr/bin/vadivari", "--automation"}, std::nullopt},
        {{"/usr/bin/vadivari", "https://auth?code=c"}, std::nullopt},
        {{"/usr/bin/vadivari", "kelvadore"}, std::nullopt},
        {{"/usr/bin/vadivari", "kelvadore://auth?code=with space"}, "kelvadore://auth?code=with space"},
        {{"/usr/bin/vadivari", "kelvadore://a b/"}, std::nullopt},
        {{"/usr/bin/vadivari", "kelvadore://auth\n"}, std::nullopt},
        {{"/usr/bin/vadivari", "kelvadore://auth/%zz"}, std::nullopt},
        {{"/usr/bin/vadivari", "kelvadorex://auth"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "(no argument)");
        EXPECT_EQ(vv::fw::deep_link_in_arguments(c.argv, schemes), c.link);
    }
}

std::string get_current(vv::testing::FakeApp& fake) {
    std::string envelope;
    vv::fw::CommandRequest request;
    request.name = "plugin:deep-link|get_current";
    // The lambda writes to a local by reference, so the answer must come before the handler
    // returns for the envelope to be filled.
    request.responder = vv::fw::Responder([&](std::string e) { envelope = std::move(e); });
    (*fake.core->plugins.find("plugin:deep-link|get_current"))(request);
    return envelope;
}

TEST(DeepLinkService, TheStartingLinkIsCurrent) {
    vv::testing::FakeApp fake(context_with_schemes(kPlugins));
    // The arguments are set before setup so that the starting link is there when the service looks
    // for it.
    fake.core->arguments = {"/usr/bin/vadivari", "kelvadore://auth?code=1"};
    vv::fw::DeepLinkService service;
    ASSERT_TRUE(service.setup(fake.app, fake.core->plugins));
    EXPECT_EQ(service.get_current(), Args{"kelvadore://auth?code=1"});
    EXPECT_EQ(get_current(fake), R"({"ok":true,"value":["kelvadore://auth?code=1"]})");
}

TEST(DeepLinkService, NoLinkAtAPlainStart) {
    vv::testing::FakeApp fake(context_with_schemes(kPlugins));
    fake.core->arguments = {"/usr/bin/vadivari"};
    vv::fw::DeepLinkService service;
    ASSERT_TRUE(service.setup(fake.app, fake.core->plugins));
    EXPECT_EQ(service.get_current(), std::nullopt);
    EXPECT_EQ(get_current(fake), R"({"ok":true,"value":null})");
}

TEST(DeepLinkService, ASecondStartsLinkIsEmittedToListeningPages) {
    vv::testing::FakeApp fake(context_with_schemes(kPlugins));
    fake.core->arguments = {"/usr/bin/vadivari"};
    fake.host->add_window("main", true);
    fake.host->add_window("other", true);
    // Only "main" listens, so the single delivery checked at the end also shows that "other"
    // receives nothing.
    fake.app.events().listen("main", vv::fw::kDeepLinkEvent);
    vv::fw::DeepLinkService service;
    ASSERT_TRUE(service.setup(fake.app, fake.core->plugins));

    // An extra argument and a foreign scheme must each leave the current link alone and emit
    // nothing.
    service.handle_cli_arguments(fake.app, {"/usr/bin/vadivari", "kelvadore://auth?code=2", "extra"});
    service.handle_cli_arguments(fake.app, {"/usr/bin/vadivari", "https://example.com"});
    // An event could still be waiting among the posted work, so the queue is emptied before the
    // test asserts that nothing was delivered.
    fake.host->drain();
    EXPECT_TRUE(fake.host->deliveries.empty());
    EXPECT_EQ(service.get_current(), std::nullopt);

    service.handle_cli_arguments(fake.app, {"/usr/bin/vadivari", "kelvadore://auth?code=2"});
    fake.host->drain();
    ASSERT_EQ(fake.host->deliveries.size(), 1u);
    EXPECT_EQ(fake.host->deliveries[0],
              R"(main {"event":"deep-link://new-url","payload":["kelvadore://auth?code=2"]})");
    EXPECT_EQ(service.get_current(), Args{"kelvadore://auth?code=2"});
}

} // namespace
