/*
 * Registers system-wide key combinations with a grabber and passes their presses and releases to
 * one handler. Each registration has its own KeyRepeatFilter, kept alive by the grab's callback,
 * so holding one combination does not affect another. setup stores the app handle that the
 * callback hands on.
 */
#include "framework/global_shortcut.hpp"

#include <algorithm>

namespace vv::fw {

// Press, press, release, release gives pressed, none, released, none.
std::optional<ShortcutState> KeyRepeatFilter::key_event(bool press) {
    if (press) {
        if (m_down) {
            return std::nullopt;
        }
        m_down = true;
        return ShortcutState::pressed;
    }
    if (!m_down) {
        return std::nullopt;
    }
    m_down = false;
    return ShortcutState::released;
}

std::vector<unsigned> lock_mask_variants(unsigned caps_lock, unsigned num_lock, unsigned scroll_lock) {
    std::vector<unsigned> variants{0};
    for (const unsigned lock : {caps_lock, num_lock, scroll_lock}) {
        if (lock == 0) {
            continue;
        }
        // n is fixed before the loop because the loop appends. Masks 2, 16 and 0 grow the list
        // from {0} to {0, 2} to {0, 2, 16, 18}.
        const std::size_t n = variants.size();
        for (std::size_t i = 0; i < n; ++i) {
            variants.push_back(variants[i] | lock);
        }
    }
    // Two locks sharing a mask produce duplicates, and unique removes only neighbours, hence the
    // sort.
    std::sort(variants.begin(), variants.end());
    variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
    return variants;
}

Status GlobalShortcutService::setup(const AppHandle& app, PluginCommands&) {
    m_app = app;
    return ok();
}

Status GlobalShortcutService::register_shortcut(const Shortcut& shortcut) {
    if (std::find(m_registered.begin(), m_registered.end(), shortcut) != m_registered.end()) {
        return error("the shortcut is already registered");
    }
    if (!m_grabber) {
        return error("global shortcuts are not available on this system");
    }
    auto filter = std::make_shared<KeyRepeatFilter>();
    auto grabbed = m_grabber->grab(shortcut, [this, shortcut, filter](bool press) {
        if (auto state = filter->key_event(press); state && m_handler) {
            m_handler(m_app, shortcut, *state);
        }
    });
    if (!grabbed) {
        return grabbed;
    }
    // Recorded only after a successful grab, so a refused combination can be tried again.
    m_registered.push_back(shortcut);
    return ok();
}

} // namespace vv::fw
