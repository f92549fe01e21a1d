#pragma once
// The global-shortcut service: system-wide key combinations and one handler for their presses and releases.
// A held combination is one press: key repetition is suppressed. The X11 key grab is in
// global_shortcut_x11_gtk.cpp. No GTK here.

#include "framework/app_handle.hpp"
#include "framework/service.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vv::fw {

// Modifier bits and key numbers of the service's key enumeration.
inline constexpr std::uint32_t kModAlt = 0x01;
inline constexpr std::uint32_t kModControl = 0x08;
inline constexpr std::uint32_t kModShift = 0x200;
inline constexpr std::uint32_t kKeySpace = 62;

struct Shortcut {
    std::uint32_t modifiers = 0;
    std::uint32_t key = 0;
    // The modifier set in the upper 16 bits, the key number in the lower 16.
    std::uint32_t id() const { return (modifiers << 16) | (key & 0xFFFF); }
    bool operator==(const Shortcut&) const = default;
};

enum class ShortcutState { pressed, released };

// Turns the key events of one combination into presses and releases: a press while it is held (the key's
// repetition) is no new press, and a release without a press is nothing.
class KeyRepeatFilter {
public:
    std::optional<ShortcutState> key_event(bool press);

private:
    bool m_down = false;
};

// Every lock-key state a grab must cover: each combination of the Caps, Num and Scroll lock modifiers (a mask
// of 0 means that lock key has no modifier here).
std::vector<unsigned> lock_mask_variants(unsigned caps_lock, unsigned num_lock, unsigned scroll_lock);

// Main thread. `on_event` runs on the main thread for every key press and release of the combination.
class ShortcutGrabber {
public:
    virtual ~ShortcutGrabber() = default;
    virtual Status grab(const Shortcut& shortcut, std::function<void(bool press)> on_event) = 0;
};

// The X11 key grab on the root window; fails on any other display (Wayland).
std::shared_ptr<ShortcutGrabber> x11_shortcut_grabber();

class GlobalShortcutService : public Service {
public:
    using Handler = std::function<void(const AppHandle& app, const Shortcut& shortcut, ShortcutState state)>;

    GlobalShortcutService(Handler handler, std::shared_ptr<ShortcutGrabber> grabber)
        : m_handler(std::move(handler)), m_grabber(std::move(grabber)) {}

    std::string_view name() const override { return "global-shortcut"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;

    // Main thread. Asks the system for the combination; recorded only when the system gives it.
    Status register_shortcut(const Shortcut& shortcut);

private:
    Handler m_handler;
    std::shared_ptr<ShortcutGrabber> m_grabber;
    AppHandle m_app;
    std::vector<Shortcut> m_registered;
};

} // namespace vv::fw
