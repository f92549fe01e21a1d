/*
 * Carries out the task browser's commands: start opens a session and its window, stop ends them,
 * prepare stages one click or fill under a ticket, and decide runs or drops it. They share the
 * session slot in WorkState and touch it under its lock. Host calls may wait for the main thread,
 * whose handlers take the same lock, so the lock is released before them and the session is looked
 * up again by id where it is needed later. Across those gaps action_pending keeps a second action
 * out.
 */
#include "vornwork/work_commands.hpp"

#include "vornwork/policy.hpp"
#include "vornwork/session.hpp"
#include "vornwork/url.hpp"

#include <algorithm>
#include <utility>

namespace vv::vornwork {
namespace {

// The pointer leads into object and holds while that lives unchanged. A missing key and a value
// that is no object both give nullptr, so page data of unknown shape can be probed.
const ordered_json* member(const ordered_json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

ordered_json member_or_null(const ordered_json& object, const char* key) {
    const auto* value = member(object, key);
    return value ? *value : ordered_json(nullptr);
}

// check_action reads plain JSON; the observation keeps the page's member order.
json plain(const ordered_json& value) {
    // With exceptions turned off, text that does not parse gives a discarded value instead of
    // throwing.
    return json::parse(dump_json(value), nullptr, false);
}

} // namespace

Result<std::string> work_start(WorkContext& ctx, std::string_view caller, const std::string& url,
                               const std::vector<std::string>& sites) {
    if (caller != kMainLabel)
        return error(kMainOnlyText);
    auto start = check_url(url);
    if (!start)
        return std::move(start).take_error();
    if (sites.size() > kMaxSites)
        return error(kTooManySitesText);
    auto origins = check_sites(sites);
    if (!origins)
        return std::move(origins).take_error();
    // The navigation policy allows just the session's sites, so the start address's own site has
    // to be among them or the first load would be refused.
    if (std::find(origins->begin(), origins->end(), *start) == origins->end())
        origins->push_back(*start);

    // The id is also the window's label, which ties handler events and host calls to this session.
    const std::string id = "work-" + std::to_string(draw_work_id());
    {
        auto guard = work_lock_error(ctx.state);
        if (!guard)
            return std::move(guard).take_error();
        if (**guard)
            return error(kSessionExistsText);
        // The session has to be in the slot before the window opens, because the handlers look it
        // up during the first load.
        WorkSession session;
        session.id = id;
        session.sites = std::move(*origins);
        session.started_at = ctx.state.now();
        **guard = std::move(session);
    }

    // The window's handlers take the lock while it is built and loads its first page.
    auto built = ctx.host.open_window(id, parse_url(url)->href());
    if (!built) {
        auto guard = work_lock_error(ctx.state);
        if (!guard)
            return std::move(guard).take_error();
        // Only our own session: a stop and another start may have run meanwhile.
        if (**guard && (**guard)->id == id)
            (**guard).reset();
        return std::move(built).take_error();
    }

    {
        auto guard = work_lock_error(ctx.state);
        if (!guard)
            return std::move(guard).take_error();
        // The session may have been stopped or have expired while the window was being built. The
        // window would then have no session behind it, so it is closed and the start fails.
        if (live_session(**guard, id, ctx.state.now()))
            return id;
    }
    (void)ctx.host.close_window(id);
    return error(kSessionStoppedText);
}

Status work_stop(WorkContext& ctx, std::string_view caller, const std::optional<std::string>& id) {
    if (caller != kMainLabel)
        return error(kMainOnlyText);
    std::optional<WorkSession> taken;
    {
        auto guard = work_lock_error(ctx.state);
        if (!guard)
            return std::move(guard).take_error();
        auto& slot = **guard;
        // Without an id, whatever session is there is taken. An id that does not match leaves the
        // slot alone and still succeeds, so a late stop cannot end a newer session.
        if (!id || !slot || slot->id == *id) {
            taken = std::exchange(slot, std::nullopt);
        }
    }
    if (!taken || !ctx.host.has_window(taken->id))
        return ok();
    return ctx.host.close_window(taken->id);
}

Result<ordered_json> work_prepare(WorkContext& ctx, std::string_view caller, const std::string& id,
                                  std::string_view action, std::uint64_t target,
                                  const std::optional<std::string>& value_arg) {
    if (caller != kMainLabel)
        return error(kMainOnlyText);
    if (action != "fill" && action != "click")
        return error(kUnsupportedText);
    std::string value = value_arg.value_or("");
    if (value.size() > kMaxValueBytes)
        return error(kValueTooLongText);

    ordered_json observation;
    std::uint64_t epoch = 0;
    // Checking and claiming under one lock keeps two calls from both passing the pending test. The
    // checks come before the first change, so a refused call leaves the observation in place.
    auto claimed = with_live_session(ctx.state, id, [&](WorkSession& session) -> Status {
        if (session.action_pending || session.actions_done >= kMaxActions)
            return error(kPendingOrLimitText);
        if (!session.observation)
            return error(kObserveFirstText);
        const auto* elements = member(*session.observation, "elements");
        if (!elements || !elements->is_array() || target >= elements->size())
            return error(kBadElementText);
        if (auto judged =
                check_action(plain(*session.observation), plain((*elements)[target]), session.sites, action);
            !judged)
            return std::move(judged).take_error();
        session.action_pending = true;
        // The observation is used up, so the next action needs a fresh one. The epoch is noted at
        // the same moment, which lets take_approval detect a page load that happens later.
        observation = std::move(*session.observation);
        session.observation.reset();
        epoch = session.page_epoch;
        return ok();
    });
    if (!claimed)
        return std::move(claimed).take_error();

    // The lock was free in between, so the session may be gone by now; then no ticket is issued.
    auto ticket_json = with_live_session(ctx.state, id, [&](WorkSession& session) -> Result<ordered_json> {
        const std::uint64_t ticket = draw_work_id();
        const ordered_json& element = observation["elements"][target];
        ordered_json answer;
        answer["action"] = action;
        answer["destination"] = member_or_null(element, "href");
        answer["label"] = member_or_null(element, "label");
        answer["site"] = member_or_null(observation, "url");
        answer["ticket"] = ticket;
        session.prepared = PreparedAction{
            std::string(action), std::move(value), std::move(observation), ticket, target, epoch};
        return answer;
    });
    if (!ticket_json)
        return ticket_json;
    ctx.host.focus_main();
    return ticket_json;
}

// Needs the session lock held. A wrong ticket changes nothing and the prepared action stays valid;
// the right one is used up whatever the decision. On success action_pending stays set until
// work_decide has run the action.
Result<PreparedAction> take_approval(WorkSession& session, std::uint64_t ticket, bool approve) {
    if (!session.prepared || session.prepared->ticket != ticket)
        return error(kBadTicketText);
    PreparedAction action = std::move(*session.prepared);
    session.prepared.reset();
    if (!approve) {
        session.action_pending = false;
        return error(kRefusedText);
    }
    // The approval was given for the page as observed, so a newer page or one still loading voids
    // it.
    if (session.page_epoch != action.page_epoch || !session.page_ready) {
        session.action_pending = false;
        return error(kPageChangedText);
    }
    // Counted before the script runs, so an approved action that fails later still uses up one of
    // the kMaxActions.
    ++session.actions_done;
    return action;
}

Result<ordered_json> work_decide(WorkContext& ctx, std::string_view caller, const std::string& id,
                                 std::uint64_t ticket, bool approve) {
    if (caller != kMainLabel)
        return error(kMainOnlyText);
    auto action = with_live_session(
        ctx.state, id, [&](WorkSession& session) { return take_approval(session, ticket, approve); });
    if (!action)
        return std::move(action).take_error();

    auto run = [&]() -> Result<ordered_json> {
        if (!ctx.host.has_window(id))
            return error(kBrowserClosedText);
        const ordered_json* elements = member(action->observation, "elements");
        const ordered_json* element = elements && elements->is_array() && action->target < elements->size()
                                          ? &(*elements)[action->target]
                                          : nullptr;
        // The observed fingerprint and the element's key go to the script along with the index; a
        // missing one is sent as null.
        json expectation = json::object();
        expectation["f"] = plain(member_or_null(action->observation, "fingerprint"));
        expectation["k"] = element ? plain(member_or_null(*element, "key")) : json(nullptr);
        auto answer = script_round_trip(
            ctx, id,
            build_call(page_script(), action->action, expectation, json(action->target), action->value));
        if (!answer)
            return answer;
        // A string under "error" takes precedence over "ok". Success needs the boolean true, so
        // {"ok":1} or an empty object ends as unconfirmed.
        if (const auto* refusal = member(*answer, "error"); refusal && refusal->is_string())
            return error(refusal->get<std::string>());
        if (const auto* done = member(*answer, "ok"); done && done->is_boolean() && done->get<bool>())
            return answer;
        return error(kUnconfirmedText);
    };
    // The early returns inside run end up here, so the pending flag is cleared after success and
    // failure alike.
    auto result = run();

    (void)with_live_session(ctx.state, id, [](WorkSession& session) -> Status {
        // If the session has ended meanwhile, the lookup fails and no flag is left to clear, so
        // that result is ignored.
        session.action_pending = false;
        return ok();
    });
    return result;
}

} // namespace vv::vornwork
