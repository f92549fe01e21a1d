#pragma once
// What every service command needs: its JSON arguments read by key with the framework's argument errors, and
// a way to do its work on the main thread and answer from there. No GTK here.

#include "core/json.hpp"
#include "core/result.hpp"
#include "framework/command.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vv::fw {

class PluginArgs {
public:
    explicit PluginArgs(const CommandRequest& request);

    // The value under the key, or nullptr when it is absent or null.
    const json* find(std::string_view key) const;
    Result<std::string> string(std::string_view key) const;
    Result<std::optional<std::string>> optional_string(std::string_view key) const;
    Result<std::optional<bool>> optional_boolean(std::string_view key) const;
    // An object under the key; an empty one when it is absent or null.
    Result<json> object(std::string_view key) const;

    // "invalid args `key` for command `name`: reason"
    Error invalid(std::string_view key, const std::string& reason) const;

private:
    std::string m_command;
    json m_args;
    bool m_bytes = false;
};

// The command's short name: "plugin:window|minimize" -> "minimize".
std::string_view plugin_command_name(std::string_view full_name);

// Runs `work` on the main thread (at once when already there) and settles the call with its answer.
void answer_on_main(CommandRequest& request, std::function<Result<json>()> work);

} // namespace vv::fw
