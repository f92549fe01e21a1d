#pragma once
// Which web view listens to which event. The page's bridge says so when its first handler for an event comes
// and its last one goes; a page that navigates or a web view that dies listens to nothing. Thread-safe.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vv::fw {

// Event names are made of ASCII letters, digits and "-", "/", ":", "_".
bool is_valid_event_name(std::string_view name);

class EventRegistry {
public:
    void listen(const std::string& webview_label, const std::string& event);
    void unlisten(const std::string& webview_label, const std::string& event);
    void forget(const std::string& webview_label);
    bool listening(const std::string& webview_label, const std::string& event) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::set<std::string>> m_events_by_view;
};

} // namespace vv::fw
