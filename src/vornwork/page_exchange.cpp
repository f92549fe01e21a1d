#include "vornwork/page_exchange.hpp"

#include "vornwork/policy.hpp"
#include "vornwork/session.hpp"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace vv::vornwork {

extern const char kPageScriptDocument[];

namespace {

// Deeper answers are refused before parsing: no page gets to make the shell recurse without end.
constexpr int kDeepestAnswer = 128;

bool nesting_within(std::string_view text, int limit) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The first n code points of UTF-8 text.
std::string first_code_points(const std::string& text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < n; ++count) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

const ordered_json* string_member(const ordered_json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

// One answer slot between the evaluation callback and the waiting command.
struct ReplySlot {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<std::string> answer;
    bool closed = false;
};

// The sending end: closes the slot when dropped unanswered.
class ReplySender {
public:
    explicit ReplySender(std::shared_ptr<ReplySlot> slot) : m_slot(std::move(slot)) {}
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;
    ~ReplySender() { send(std::nullopt); }
    void send(std::optional<std::string> answer) {
        if (!m_slot)
            return;
        {
            std::lock_guard<std::mutex> lock(m_slot->mutex);
            m_slot->answer = std::move(answer);
            m_slot->closed = true;
        }
        m_slot->ready.notify_all();
        m_slot.reset();
    }

private:
    std::shared_ptr<ReplySlot> m_slot;
};

std::optional<std::string> browser_reply_wait(ReplySlot& slot, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(slot.mutex);
    slot.ready.wait_for(lock, wait, [&] { return slot.closed; });
    return slot.answer;
}

} // namespace

const std::string& page_script() {
    static const std::string script = [] {
        auto document = json::parse(kPageScriptDocument, nullptr, false);
        if (document.is_discarded()) {
            std::fputs("embedded browser script\n", stderr);
            std::abort();
        }
        auto it = document.find("script");
        if (it == document.end() || !it->is_string()) {
            std::fputs("browser script text\n", stderr);
            std::abort();
        }
        return it->get<std::string>();
    }();
    return script;
}

std::string build_call(std::string_view script, std::string_view action, const json& expected,
                       const json& target, std::string_view value) {
    std::string call = "(()=>{";
    call += script;
    call += ";return _vornworkJSON(";
    call += dump_json(json(std::string(action)));
    call += ",";
    call += dump_json(expected);
    call += ",";
    call += dump_json(target);
    call += ",";
    call += dump_json(json(std::string(value)));
    call += ");})()";
    return call;
}

Result<ordered_json> parse_result(ordered_json value) {
    for (int round = 0; round < 3 && value.is_string(); ++round) {
        const auto& text = value.get_ref<const std::string&>();
        if (!nesting_within(text, kDeepestAnswer))
            return error(kBadAnswerText);
        auto decoded = ordered_json::parse(text, nullptr, false);
        if (decoded.is_discarded())
            return error(kBadAnswerText);
        value = std::move(decoded);
    }
    if (value.is_string())
        return error(kBadAnswerText);
    return value;
}

Result<ordered_json> read_answer(const std::string& text) {
    if (text.size() > kLargestAnswer)
        return error(kPageTooLargeText);
    if (!nesting_within(text, kDeepestAnswer))
        return error(kBadBrowserAnswerText);
    auto decoded = ordered_json::parse(text, nullptr, false);
    if (decoded.is_discarded())
        return error(kBadBrowserAnswerText);
    return parse_result(std::move(decoded));
}

Result<ordered_json> script_round_trip(WorkContext& ctx, const std::string& id, std::string call) {
    auto slot = std::make_shared<ReplySlot>();
    // Only a post to the main thread happens under the lock.
    auto posted = with_live_session(ctx.state, id, [&](WorkSession&) {
        auto sender = std::make_shared<ReplySender>(slot);
        return ctx.host.evaluate(id, std::move(call), [sender](std::optional<std::string> answer) {
            sender->send(std::move(answer));
        });
    });
    if (!posted)
        return std::move(posted).take_error();
    auto answer = browser_reply_wait(*slot, ctx.timings.reply_wait);
    if (!answer)
        return error(kNoAnswerText);
    return read_answer(*answer);
}

Status wait_for_page_ready(WorkContext& ctx, const std::string& id) {
    for (int check = 0; check < ctx.timings.ready_checks; ++check) {
        auto ready = with_live_session(
            ctx.state, id, [](WorkSession& session) -> Result<bool> { return session.page_ready; });
        if (!ready)
            return std::move(ready).take_error();
        if (*ready)
            return ok();
        ctx.host.sleep(ctx.timings.ready_pause);
    }
    return error(kNotLoadedText);
}

Result<ordered_json> page_action(WorkContext& ctx, const std::string& id, std::string_view action,
                                 std::string_view value) {
    if (auto ready = wait_for_page_ready(ctx, id); !ready)
        return std::move(ready).take_error();
    auto epoch = with_live_session(ctx.state, id, [](WorkSession& session) -> Result<std::uint64_t> {
        if (session.action_pending)
            return error(kPendingText);
        return session.page_epoch;
    });
    if (!epoch)
        return std::move(epoch).take_error();
    if (!ctx.host.has_window(id))
        return error(kBrowserClosedText);
    auto answer = script_round_trip(ctx, id, build_call(page_script(), action, nullptr, nullptr, value));
    if (!answer)
        return answer;
    if (const auto* refusal = string_member(*answer, "error"))
        return error(first_code_points(refusal->get<std::string>(), 300));
    if (!string_member(*answer, "fingerprint"))
        return error(kNotReadyText);

    return with_live_session(ctx.state, id, [&](WorkSession& session) -> Result<ordered_json> {
        if (session.page_epoch != *epoch || session.action_pending)
            return error(kPageChangedText);
        const auto* url = string_member(*answer, "url");
        auto allowed = origin_allowed(check_url(url ? url->get<std::string>() : ""), session.sites);
        if (!allowed || !*allowed)
            return error(kPageOutsideText);
        session.observation = *answer;
        return std::move(answer);
    });
}

Result<ordered_json> work_observe(WorkContext& ctx, std::string_view caller, const std::string& id) {
    if (caller != kMainLabel)
        return error(kMainOnlyText);
    return page_action(ctx, id, "observe", "");
}

Result<ordered_json> work_navigate(WorkContext& ctx, std::string_view caller, const std::string& id,
                                   std::string_view kind) {
    if (caller != kMainLabel)
        return error(kMainOnlyText);
    if (kind == "scroll-down")
        return page_action(ctx, id, "scroll", "down");
    if (kind == "scroll-up")
        return page_action(ctx, id, "scroll", "up");
    if (kind != "back")
        return error(kUnsupportedText);
    auto marked = with_live_session(ctx.state, id, [](WorkSession& session) -> Status {
        if (session.action_pending)
            return error(kPendingText);
        if (auto back = check_back(session.history); !back)
            return std::move(back).take_error();
        session.going_back = session.history.size() >= 2;
        session.observation.reset();
        return ok();
    });
    if (!marked)
        return std::move(marked).take_error();
    if (!ctx.host.has_window(id))
        return error(kBrowserClosedText);
    if (auto back = ctx.host.go_back(id); !back)
        return std::move(back).take_error();
    ctx.host.sleep(ctx.timings.back_pause);
    return page_action(ctx, id, "observe", "");
}

} // namespace vv::vornwork
