/*
 * Checks the parts beneath the global shortcut and the tray: packing a combination into one id,
 * reducing a held key to one press, listing the lock key variants to grab, and deciding which
 * clicks and menus are accepted. For the shortcut service, a fake grabber takes the system's
 * place: registering hands it a callback, the test feeds raw key events into that callback, and
 * the service's handler hears only the filtered states. Services have to be added from the main
 * thread, and one test tries it from another to see it refused.
 */
#include "fake_host.hpp"
#include "framework/global_shortcut.hpp"
#include "framework/service_registration.hpp"
#include "framework/tray.hpp"

#include <gtest/gtest.h>

namespace {

using vv::fw::ShortcutState;

TEST(GlobalShortcut, TheCombinationsNumbers) {
    const vv::fw::Shortcut toggle{vv::fw::kModControl | vv::fw::kModShift, vv::fw::kKeySpace};
    EXPECT_EQ(toggle.modifiers, 0x208u);
    EXPECT_EQ(toggle.key, 62u);
    // The id holds the modifiers above the low 16 bits and the key within them: 0x208 shifted left
    // by 16 is 0x02080000, and key 62 is 0x3E, which gives 0x0208003E.
    EXPECT_EQ(toggle.id(), 0x0208003Eu);
}

TEST(GlobalShortcut, AHeldKeyIsOnePress) {
    struct Step {
        bool press;
        std::optional<ShortcutState> state;
    };
    const std::vector<Step> steps = {
        {false, std::nullopt},                                            // a release without a press
        {true, ShortcutState::pressed},                                   // the press
        {true, std::nullopt},                                             // held: the key repeats
        {true, std::nullopt},           {false, ShortcutState::released}, // let go
        {false, std::nullopt},          {true, ShortcutState::pressed},   // a new press
    };
    // One filter sees the whole sequence, because its answer depends on whether the key was
    // already down. Down, down, down, up gives pressed, nothing, nothing, released.
    vv::fw::KeyRepeatFilter filter;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filter.key_event(steps[i].press), steps[i].state);
    }
}

TEST(GlobalShortcut, GrabsCoverEveryLockKeyState) {
    // The result holds each combination of the given masks, the empty one included: 0x02 and 0x10
    // give 0, 0x02, 0x10 and 0x12. Three different masks double that to 8.
    EXPECT_EQ(vv::fw::lock_mask_variants(0x02, 0x10, 0), (std::vector<unsigned>{0, 0x02, 0x10, 0x12}));
    EXPECT_EQ(vv::fw::lock_mask_variants(0x02, 0x10, 0x80).size(), 8u);
    // A lock key on the same modifier as another adds nothing twice.
    EXPECT_EQ(vv::fw::lock_mask_variants(0x02, 0x10, 0x10), (std::vector<unsigned>{0, 0x02, 0x10, 0x12}));
    // A zero mask adds no variant, so with no lock keys at all the plain combination remains,
    // once.
    EXPECT_EQ(vv::fw::lock_mask_variants(0, 0, 0), std::vector<unsigned>{0});
}

// A system that gives or refuses the combination, and lets the test press keys.
class FakeGrabber final : public vv::fw::ShortcutGrabber {
public:
    vv::Status grab(const vv::fw::Shortcut&, std::function<void(bool)> on_event) override {
        // A refusal returns before the callback is stored, so after a failed grab there is nothing
        // for the test to call.
        if (refuse) {
            return vv::error("another client already holds the combination");
        }
        keys = std::move(on_event);
        return vv::ok();
    }
    bool refuse = false;
    // Takes true for a key going down and false for it coming up. It is empty until a grab
    // succeeds.
    std::function<void(bool)> keys;
};

TEST(GlobalShortcut, TheHandlerHearsPressesAndReleasesOnce) {
    vv::testing::FakeApp fake;
    // The test keeps its own reference, since it plays the key events through the grabber after
    // handing it to the service.
    auto grabber = std::make_shared<FakeGrabber>();
    std::vector<std::pair<std::uint32_t, ShortcutState>> heard;
    auto service = std::make_shared<vv::fw::GlobalShortcutService>(
        [&](const vv::fw::AppHandle&, const vv::fw::Shortcut& s, ShortcutState state) {
            heard.emplace_back(s.id(), state);
        },
        grabber);
    ASSERT_TRUE(vv::fw::add_service(fake.app, service));
    EXPECT_EQ(fake.app.service<vv::fw::GlobalShortcutService>(), service.get());
    const vv::fw::Shortcut toggle{0x208, 62};
    ASSERT_TRUE(service->register_shortcut(toggle));
    // The same combination cannot be registered twice, and the refused attempt leaves the first
    // registration working, as the events below show.
    EXPECT_FALSE(service->register_shortcut(toggle));
    // Three downs and one up reach the handler as two calls: the repeats are dropped between the
    // grabber and the handler.
    for (bool press : {true, true, true, false}) {
        grabber->keys(press);
    }
    EXPECT_EQ(heard, (std::vector<std::pair<std::uint32_t, ShortcutState>>{
                         {toggle.id(), ShortcutState::pressed}, {toggle.id(), ShortcutState::released}}));

    // The application keeps its services for the life of the process; this one ends with the test.
    fake.core->services.clear();

    auto refusing = std::make_shared<FakeGrabber>();
    refusing->refuse = true;
    vv::fw::GlobalShortcutService refused({}, refusing);
    auto failed = refused.register_shortcut(toggle);
    ASSERT_FALSE(failed);
    // The grabber's own message comes through unchanged, so the caller learns why the system said
    // no.
    EXPECT_EQ(failed.error(), "another client already holds the combination");
}

TEST(ServiceRegistration, OnlyFromTheMainThread) {
    vv::testing::FakeApp fake;
    vv::Status from_elsewhere = vv::ok();
    // The thread is joined before its result is read, so the two threads never touch the status at
    // the same time.
    std::thread([&] {
        from_elsewhere =
            vv::fw::add_service(fake.app, std::make_shared<vv::fw::GlobalShortcutService>(
                                              vv::fw::GlobalShortcutService::Handler{}, nullptr));
    }).join();
    EXPECT_FALSE(from_elsewhere);
    EXPECT_TRUE(fake.core->services.empty());
}

TEST(Tray, TheMenuOpensOnALeftOrRightRelease) {
    using vv::fw::ButtonState;
    using vv::fw::MouseButton;
    using vv::fw::TrayEvent;
    struct Case {
        TrayEvent event;
        bool opens;
    };
    // Both outer buttons open the menu, but only on release, so a full click with its down and up
    // opens it once. The middle button, double clicks and pointer movement do not count.
    const Case cases[] = {
        {{TrayEvent::Kind::click, MouseButton::left, ButtonState::up}, true},
        {{TrayEvent::Kind::click, MouseButton::right, ButtonState::up}, true},
        {{TrayEvent::Kind::click, MouseButton::left, ButtonState::down}, false},
        {{TrayEvent::Kind::click, MouseButton::right, ButtonState::down}, false},
        {{TrayEvent::Kind::click, MouseButton::middle, ButtonState::up}, false},
        {{TrayEvent::Kind::double_click, MouseButton::left, ButtonState::up}, false},
        {{TrayEvent::Kind::enter, MouseButton::left, ButtonState::up}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vv::fw::opens_tray_menu(c.event), c.opens);
    }
}

TEST(Tray, MenusNeedIdsAndLabels) {
    // Builds enabled items without an accelerator, so only ids and labels differ between the
    // cases.
    auto menu = [](std::vector<std::pair<std::string, std::string>> items) {
        vv::fw::MenuSpec spec;
        for (auto& [id, label] : items) {
            spec.items.push_back({id, label, true, std::nullopt});
        }
        return spec;
    };
    EXPECT_TRUE(vv::fw::check_menu(menu({{"show", "Mostrar"}, {"quit", "Sair"}})));
    // Different labels do not make up for a shared id: a chosen item is reported by its id alone,
    // so two equal ones could not be told apart.
    EXPECT_FALSE(vv::fw::check_menu(menu({{"show", "Mostrar"}, {"show", "Sair"}})));
    EXPECT_FALSE(vv::fw::check_menu(menu({{"", "Mostrar"}})));
    EXPECT_FALSE(vv::fw::check_menu(menu({{"show", ""}})));
}

} // namespace
