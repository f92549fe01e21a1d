/*
 * Numbers each message, wraps it with the channel id and posts it to the main thread, where the
 * host delivers it to the web view. Copies of a Channel share one counter, so their numbers do not
 * repeat.
 */
#include "framework/channel.hpp"

#include "framework/command.hpp"

namespace vv::fw {

Channel::Channel(AppHandle app, std::string webview_label, std::uint64_t id)
    : m_app(std::move(app)), m_label(std::move(webview_label)), m_id(id),
      m_next_index(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

std::optional<Channel> Channel::from_argument(const CommandRequest& request, const json& value) {
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0) {
        return std::nullopt;
    }
    return Channel(request.app, request.webview_label, value.get<std::uint64_t>());
}

Status Channel::send(const json& message) const {
    const std::uint64_t index = m_next_index->fetch_add(1);
    auto host = m_app.core().host;
    // The text is built here on the calling thread, so the posted work does not depend on the
    // caller's message staying alive.
    return m_app.post_to_main(
        [host, label = m_label,
         text = dump_json(json{{"channel", m_id}, {"index", index}, {"message", message}})] {
            host->deliver(label, text);
        });
}

} // namespace vv::fw
