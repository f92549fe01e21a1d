/*
 * Adapts page calls to the functions in vv::vornwork. Each runner reads its arguments first and
 * then enters with_context, which finds the shared WorkState and its task host, builds the context
 * and hands the body the calling window's label. A bad argument is therefore reported even when no
 * task host is installed. The body's Result or Status becomes the Reply through reply_of or
 * null_or_error.
 */
#include "lib/commands/work_commands.hpp"

#include "vornwork/task_host.hpp"
#include "vornwork/work_commands.hpp"
#include "vornwork/work_state.hpp"

#include <memory>
#include <utility>

namespace vv::commands {
namespace {

// Runs `body` with a context over the registered state and its host.
template <class Body>
Reply with_context(const CommandCall& call, Body body) {
    auto& state = call.services.states.get<vornwork::WorkState>();
    // This local shared_ptr keeps the host alive until the body returns, since the context holds
    // only what *host gives it. Dropping it early could leave a running body with a destroyed
    // host.
    std::shared_ptr<vornwork::TaskHost> host = state.host();
    if (!host)
        return error(kNoTaskBrowserText);
    vornwork::WorkContext ctx{state, *host, {}};
    // The label comes from the request, not from the JSON arguments, so the page cannot name
    // another window as the caller through them.
    return body(ctx, std::string_view(call.request.webview_label));
}

template <class Json>
Reply reply_of(Result<Json> answer) {
    if (!answer)
        return std::move(answer).take_error();
    return ordered_json(std::move(*answer));
}

// Used by work_stop alone, whose body reports only success or failure; success reaches the page as
// null.
Reply null_or_error(Status status) {
    if (!status)
        return std::move(status).take_error();
    return ordered_json(nullptr);
}

} // namespace

Reply run_work_start(CommandCall& call) {
    auto url = call.args.string("url");
    if (!url)
        return std::move(url).take_error();
    // Required, but it may be empty: [] passes on an empty list, while an absent key or a single
    // non-string item rejects the call.
    auto sites = call.args.string_array("sites");
    if (!sites)
        return std::move(sites).take_error();
    // Capturing by reference is sound because with_context calls the lambda before it returns,
    // while url and sites are still in scope. A body that was stored and run later would need
    // copies.
    return with_context(call, [&](vornwork::WorkContext& ctx, std::string_view caller) {
        return reply_of(vornwork::work_start(ctx, caller, *url, *sites));
    });
}

Reply run_work_stop(CommandCall& call) {
    // The one optional id among these commands. Absent or null reaches work_stop as an empty
    // optional, and the body decides what that means.
    auto id = call.args.optional_string("id");
    if (!id)
        return std::move(id).take_error();
    return with_context(call, [&](vornwork::WorkContext& ctx, std::string_view caller) {
        return null_or_error(vornwork::work_stop(ctx, caller, *id));
    });
}

Reply run_work_observe(CommandCall& call) {
    auto id = call.args.string("id");
    if (!id)
        return std::move(id).take_error();
    return with_context(call, [&](vornwork::WorkContext& ctx, std::string_view caller) {
        return reply_of(vornwork::work_observe(ctx, caller, *id));
    });
}

Reply run_work_navigate(CommandCall& call) {
    auto id = call.args.string("id");
    if (!id)
        return std::move(id).take_error();
    // Only checked to be a string here; which kinds are valid is left to work_navigate.
    auto kind = call.args.string("kind");
    if (!kind)
        return std::move(kind).take_error();
    return with_context(call, [&](vornwork::WorkContext& ctx, std::string_view caller) {
        return reply_of(vornwork::work_navigate(ctx, caller, *id, *kind));
    });
}

Reply run_work_prepare(CommandCall& call) {
    auto id = call.args.string("id");
    if (!id)
        return std::move(id).take_error();
    auto action = call.args.string("action");
    if (!action)
        return std::move(action).take_error();
    // Must be a whole number from 0 up: 12 passes, but "12" and -1 are rejected before the body
    // runs.
    auto target = call.args.unsigned_integer("target");
    if (!target)
        return std::move(target).take_error();
    // An empty optional and an empty string stay distinct, so the body can tell "no value" from
    // "".
    auto value = call.args.optional_string("value");
    if (!value)
        return std::move(value).take_error();
    return with_context(call, [&](vornwork::WorkContext& ctx, std::string_view caller) {
        return reply_of(vornwork::work_prepare(ctx, caller, *id, *action, *target, *value));
    });
}

Reply run_work_decide(CommandCall& call) {
    auto id = call.args.string("id");
    if (!id)
        return std::move(id).take_error();
    auto ticket = call.args.unsigned_integer("ticket");
    if (!ticket)
        return std::move(ticket).take_error();
    // Must be a real JSON boolean. 1, "true" and null are rejected, so an approval cannot come
    // from a loosely typed value.
    auto approve = call.args.boolean("approve");
    if (!approve)
        return std::move(approve).take_error();
    return with_context(call, [&](vornwork::WorkContext& ctx, std::string_view caller) {
        return reply_of(vornwork::work_decide(ctx, caller, *id, *ticket, *approve));
    });
}

} // namespace vv::commands
