/*
 * Adapts page calls to the functions in vv::code. A runner fetches the shared CodeState where its
 * body needs it, reads its arguments through call.args, and returns at the first read that fails,
 * so the body sees only complete, typed input. The body's Result then passes through reply_of,
 * which gives every runner here the same Reply type. The runners keep nothing between calls; what
 * must last lives in CodeState.
 */
#include "lib/commands/code_commands.hpp"

#include "code/code_commands.hpp"
#include "code/code_state.hpp"

#include <string>
#include <utility>

namespace vv::commands {
namespace {

// The reference is to the one registered CodeState, shared by calls on pool threads and on the
// delivering thread alike.
code::CodeState& code_state(const CommandCall& call) {
    return call.services.states.get<code::CodeState>();
}

// A template because the bodies' Results may carry different value types; each must be convertible
// to ordered_json. An error is moved through unchanged, so the page gets the body's own sentence.
template <class Json>
Reply reply_of(Result<Json> answer) {
    if (!answer) {
        return std::move(answer).take_error();
    }
    return ordered_json(std::move(*answer));
}

// Owns copies of both strings, so they stay valid for the body whatever happens to the JSON they
// came from.
struct RootAndPath {
    std::string root;
    std::string path;
};

// The project root and the path inside it, read in that order so the first one missing is the one named.
Result<RootAndPath> root_and_path(const CommandCall& call) {
    auto root = call.args.string("root");
    if (!root)
        return std::move(root).take_error();
    auto path = call.args.string("path");
    if (!path)
        return std::move(path).take_error();
    return RootAndPath{std::move(*root), std::move(*path)};
}

} // namespace

Reply run_code_list_dir(CommandCall& call) {
    auto& state = code_state(call);
    auto at = root_and_path(call);
    if (!at)
        return std::move(at).take_error();
    return reply_of(code::code_list_dir(state, at->root, at->path));
}

Reply run_code_read_file(CommandCall& call) {
    auto& state = code_state(call);
    auto at = root_and_path(call);
    if (!at)
        return std::move(at).take_error();
    return reply_of(code::code_read_file(state, at->root, at->path));
}

Reply run_code_write_file(CommandCall& call) {
    auto& state = code_state(call);
    auto at = root_and_path(call);
    if (!at)
        return std::move(at).take_error();
    // Read after root and path, so a call lacking both `path` and `contents` is rejected for
    // `path`.
    auto contents = call.args.string("contents");
    if (!contents)
        return std::move(contents).take_error();
    return reply_of(code::code_write_file(state, at->root, at->path, *contents));
}

Reply run_code_run_command(CommandCall& call) {
    auto& state = code_state(call);
    auto root = call.args.string("root");
    if (!root)
        return std::move(root).take_error();
    auto command = call.args.string("command");
    if (!command)
        return std::move(command).take_error();
    // Optional here, though code_cancel_command requires it: a run started without a runId gives
    // the page no id of its own to cancel by.
    auto run_id = call.args.optional_string("runId");
    if (!run_id)
        return std::move(run_id).take_error();
    // Left as an optional so that the body can tell an absent or null timeout from an explicit 0.
    // A negative or fractional number is rejected, not rounded.
    auto timeout_ms = call.args.optional_unsigned_integer("timeoutMs");
    if (!timeout_ms)
        return std::move(timeout_ms).take_error();
    return reply_of(code::code_run_command(state, *root, *command, *run_id, *timeout_ms));
}

Reply run_code_cancel_command(CommandCall& call) {
    auto& state = code_state(call);
    auto run_id = call.args.string("runId");
    if (!run_id)
        return std::move(run_id).take_error();
    return reply_of(code::code_cancel_command(state, *run_id));
}

// No arguments: whatever the call carries is ignored.
Reply run_code_environment(CommandCall&) {
    return reply_of(code::code_environment());
}

Reply run_code_computer_info(CommandCall&) {
    return reply_of(code::code_computer_info());
}

Reply run_code_pick_project(CommandCall& call) {
    auto& state = code_state(call);
    // Every window has one web view labelled like the window.
    const std::string& window_label = call.request.webview_label;
    auto suggested = call.args.optional_string("suggested");
    if (!suggested)
        return std::move(suggested).take_error();
    // The picker comes from the services, not from CodeState. It blocks until the dialog closes,
    // which is why the command table runs this command as a task and not in place.
    return reply_of(code::code_pick_project(state, window_label, *suggested, call.services.folder_dialog));
}

Reply run_code_forget_project(CommandCall& call) {
    auto& state = code_state(call);
    auto root = call.args.string("root");
    if (!root)
        return std::move(root).take_error();
    return reply_of(code::code_forget_project(state, *root));
}

Reply run_code_project_approved(CommandCall& call) {
    auto& state = code_state(call);
    auto root = call.args.string("root");
    if (!root)
        return std::move(root).take_error();
    return reply_of(code::code_project_approved(state, *root));
}

} // namespace vv::commands
