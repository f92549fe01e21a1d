/*
 * Connects the three token calls to the functions in vv::token, giving each the credential store
 * and the path of the legacy file. The path is worked out anew on each call, and a failure to find
 * the folder rejects the call before the store is touched.
 */
#include "lib/commands/token_commands.hpp"

#include "token/legacy_token_file.hpp"
#include "token/session_token.hpp"

namespace vv::commands {
namespace {

Result<std::filesystem::path> legacy_path(const CommandServices& services) {
    auto dir = services.app_data_dir();
    if (!dir) {
        return std::move(dir).take_error();
    }
    return token::legacy_token_path(*dir);
}

// A Status has no value to hand over, so success becomes JSON null.
Reply null_or_error(Status status) {
    if (!status) {
        return std::move(status).take_error();
    }
    return ordered_json(nullptr);
}

} // namespace

Reply run_token_get(CommandCall& call) {
    auto path = legacy_path(call.services);
    if (!path) {
        return std::move(path).take_error();
    }
    auto token = token::load_token(call.services.token_store, *path);
    // Having no token is a normal answer, not an error: the page receives null.
    return token ? ordered_json(*token) : ordered_json(nullptr);
}

Reply run_token_set(CommandCall& call) {
    // Read before the path, so a call without `token` is rejected for that even when the data
    // folder cannot be found.
    auto value = call.args.string("token");
    if (!value) {
        return std::move(value).take_error();
    }
    auto path = legacy_path(call.services);
    if (!path) {
        return std::move(path).take_error();
    }
    return null_or_error(token::save_token(call.services.token_store, *path, *value));
}

Reply run_token_clear(CommandCall& call) {
    auto path = legacy_path(call.services);
    if (!path) {
        return std::move(path).take_error();
    }
    return null_or_error(token::clear_token(call.services.token_store, *path));
}

} // namespace vv::commands
