/*
 * Reads a plugin command's arguments by key and settles its call from the main thread. PluginArgs
 * copies the arguments once and the typed getters go through find, so a missing key and a null
 * value are treated alike. answer_on_main takes the responder out of the request, after which the
 * caller must not answer through it.
 */
#include "framework/plugin_call.hpp"

#include <exception>
#include <memory>

namespace vv::fw {

PluginArgs::PluginArgs(const CommandRequest& request) : m_command(plugin_command_name(request.name)) {
    if (const auto* args = std::get_if<json>(&request.args)) {
        // Anything but an object becomes an empty one, so lookups by key stay valid and report the
        // key as missing.
        m_args = args->is_object() ? *args : json::object();
    } else {
        // Remembered so that string() can blame the bytes payload instead of a missing key.
        m_bytes = true;
        m_args = json::object();
    }
}

Error PluginArgs::invalid(std::string_view key, const std::string& reason) const {
    return error("invalid args `" + std::string(key) + "` for command `" + m_command + "`: " + reason);
}

// The pointer refers into this object's own copy and is valid only as long as the PluginArgs.
const json* PluginArgs::find(std::string_view key) const {
    auto it = m_args.find(key);
    return it == m_args.end() || it->is_null() ? nullptr : &*it;
}

Result<std::string> PluginArgs::string(std::string_view key) const {
    const json* value = find(key);
    if (!value) {
        return invalid(key, m_bytes ? "the IPC call used a bytes payload"
                                    : "command " + m_command + " missing required key " + std::string(key));
    }
    if (!value->is_string()) {
        return invalid(key, "expected a string");
    }
    return value->get<std::string>();
}

Result<std::optional<std::string>> PluginArgs::optional_string(std::string_view key) const {
    const json* value = find(key);
    if (!value) {
        // An absent value is a success holding an empty optional; only a value of the wrong type
        // is an error.
        return std::optional<std::string>();
    }
    if (!value->is_string()) {
        return invalid(key, "expected a string");
    }
    return std::optional<std::string>(value->get<std::string>());
}

Result<std::optional<bool>> PluginArgs::optional_boolean(std::string_view key) const {
    const json* value = find(key);
    if (!value) {
        return std::optional<bool>();
    }
    if (!value->is_boolean()) {
        return invalid(key, "expected a boolean");
    }
    return std::optional<bool>(value->get<bool>());
}

Result<json> PluginArgs::object(std::string_view key) const {
    const json* value = find(key);
    if (!value) {
        return json::object();
    }
    if (!value->is_object()) {
        return invalid(key, "expected an object");
    }
    return *value;
}

std::string_view plugin_command_name(std::string_view full_name) {
    const auto bar = full_name.find('|');
    return bar == std::string_view::npos ? full_name : full_name.substr(bar + 1);
}

void answer_on_main(CommandRequest& request, std::function<Result<json>()> work) {
    // Shared because both the job and the failure path at the end need it, and because a
    // std::function can hold only copyable closures.
    auto responder = std::make_shared<Responder>(std::move(request.responder));
    auto run = [responder, work = std::move(work)] {
        try {
            auto answer = work();
            answer ? responder->resolve(*answer) : responder->reject(answer.error());
        } catch (const std::exception& e) {
            // An exception from the work becomes a rejection, so the call still gets its answer.
            responder->reject(e.what());
        }
    };
    if (request.app.on_main_thread()) {
        run();
        return;
    }
    // The job was not accepted and will not answer, so the call is rejected here.
    if (auto posted = request.app.post_to_main(std::move(run)); !posted) {
        responder->reject(posted.error());
    }
}

} // namespace vv::fw
