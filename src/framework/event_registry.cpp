/*
 * Checks event names and keeps the set of events each web view label listens to. Every registry
 * method holds the one mutex for its whole body, so calls may come from different threads. Names
 * are stored as given; checking them with is_valid_event_name is up to the caller.
 */
#include "framework/event_registry.hpp"

namespace vv::fw {

bool is_valid_event_name(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '/' || c == ':' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

void EventRegistry::listen(const std::string& webview_label, const std::string& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A set does not count: listening twice to one event is undone by a single unlisten.
    m_events_by_view[webview_label].insert(event);
}

void EventRegistry::unlisten(const std::string& webview_label, const std::string& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_events_by_view.find(webview_label);
    if (it == m_events_by_view.end()) {
        return;
    }
    it->second.erase(event);
    // Drops the label with its last event, so the map holds no empty sets.
    if (it->second.empty()) {
        m_events_by_view.erase(it);
    }
}

void EventRegistry::forget(const std::string& webview_label) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events_by_view.erase(webview_label);
}

bool EventRegistry::listening(const std::string& webview_label, const std::string& event) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // find, unlike operator[], adds no entry for an unknown label.
    auto it = m_events_by_view.find(webview_label);
    return it != m_events_by_view.end() && it->second.count(event) > 0;
}

} // namespace vv::fw
