#pragma once
// A channel the page opened with __VADIVARI_NATIVE__.channel(handler) and passed to a command by its id:
// ordered messages from native code to that handler (updater progress). No GTK here.

#include "core/json.hpp"
#include "core/result.hpp"
#include "framework/app_handle.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vv::fw {

class Channel {
public:
    Channel(AppHandle app, std::string webview_label, std::uint64_t id);

    // The channel named by an argument value (the id the page's channel() returned), if it is one.
    static std::optional<Channel> from_argument(const CommandRequest& request, const json& value);

    // Queues one message; the page's handler gets them in the order they were sent. From any thread.
    Status send(const json& message) const;

    std::uint64_t id() const { return m_id; }

private:
    AppHandle m_app;
    std::string m_label;
    std::uint64_t m_id;
    std::shared_ptr<std::atomic<std::uint64_t>> m_next_index;
};

} // namespace vv::fw
