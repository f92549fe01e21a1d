/*
 * Runs the work commands against a fake window host and a clock the tests move, and compares the
 * exact refusal text and the session left in the shared WorkState. A normal run goes start,
 * observe, prepare, decide: prepare consumes the observation and issues a ticket, and decide
 * spends the ticket and calls the page. Tests steer the page by replacing host.page, and
 * interleave events through callbacks such as on_open, on_back and on_sleep, which run while a
 * command is still under way. The Approval fixture begins with a session that is already started
 * and observed.
 */
#include "fake_task_host.hpp"
#include "vornwork/page_exchange.hpp"
#include "vornwork/policy.hpp"
#include "vornwork/work_commands.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace vv::vornwork {
namespace {

using testing::FakeTaskHost;

// Already in serialised form, so it can be compared directly with the opened addresses and the
// history, which hold the parsed address and not the typed one.
const std::string kShop = "https://loja.example/p?x=1";

// The sign takes three bytes in UTF-8, so byte length and character count differ: euros(2) is six
// bytes but two characters.
std::string euros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "€";
    return s;
}

// What the evaluation hands back: the script's JSON text as a JSON string literal.
std::string wrapped(const json& answer) {
    // The inner dump gives {"ok":true}; putting that text in a json string and dumping again gives
    // "{\"ok\":true}", quotes included.
    return dump_json(json(dump_json(answer)));
}

// The three elements cover the click rules: 0 is a plain button that passes, 1 links to a site
// outside the session, and 2 sits in form 0, which is sensitive. Filling 2 is still allowed. The
// key and the fingerprint come back later in the call that carries out the action.
json observation(const std::string& url = kShop) {
    return json{
        {"url", url},
        {"title", "Loja"},
        {"text", "Bem-vindo"},
        {"elements",
         {{{"id", 0}, {"tag", "button"}, {"label", "Comprar"}, {"href", ""}, {"form", -1}, {"key", "k0"}},
          {{"id", 1}, {"tag", "a"}, {"label", "Outro"}, {"href", "https://mau.example/"}, {"key", "k1"}},
          {{"id", 2}, {"tag", "input"}, {"label", "Nome"}, {"href", ""}, {"form", 0}, {"key", "k2"}}}},
        {"forms", {{{"sensitive", true}}}},
        {"payment", false},
        {"fingerprint", "f0"}};
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads clock at the moment of the call, so adding to clock in a test moves
        // time for the code under test at once.
        state.now = [this] {
            return clock;
        };
        SetUpPage();
    }

    // Observations of the shop, and {ok: true} for every action.
    void SetUpPage() {
        // Matching the function name together with the quoted action tells the calls apart even
        // though the call text also carries the page script.
        host.page = [](const std::string& call) -> std::optional<std::string> {
            if (call.find("_vornworkJSON(\"observe\"") != std::string::npos ||
                call.find("_vornworkJSON(\"scroll\"") != std::string::npos)
                return wrapped(observation());
            return wrapped(json{{"ok", true}});
        };
    }

    // Returns an empty id after recording the failure, so a failed start does not dereference an
    // error.
    std::string start(std::vector<std::string> sites = {}) {
        auto id = work_start(ctx, "main", kShop, sites);
        EXPECT_TRUE(id) << id.error();
        return id ? *id : "";
    }

    // The guard is released on return, so the reference holds only while that session stays stored
    // and no other thread changes it. Fetch it again after a stop or a new start.
    WorkSession& session() {
        auto guard = state.session.lock_ignoring_poison();
        EXPECT_TRUE(guard->has_value());
        return **guard;
    }

    // Success becomes an empty string, so a command that unexpectedly succeeds fails the
    // comparison with the refusal text.
    std::string error_of(const Result<ordered_json>& answer) { return answer ? "" : answer.error(); }

    // Members are initialised from top to bottom, and host and ctx are built from state, so state
    // has to stay above both.
    SteadyTime clock{std::chrono::hours(1)};
    WorkState state;
    FakeTaskHost host{state};
    WorkContext ctx{state, host, ExchangeTimings{}};
};

TEST_F(Session, StartRefusesInOrderAndDrawsNoNumberBeforeTheSession) {
    struct Case {
        std::string caller, url;
        std::vector<std::string> sites;
        std::string expected;
    };
    const std::vector<std::string> nine(9, "https://a.example");
    // The second row has two faults, a bad address and nine sites, and expects the address text:
    // the address is judged before the number of sites. In the last row the first site is fine and
    // the port of the second one causes the refusal.
    const std::vector<Case> cases{
        {"work-1", kShop, {}, kMainOnlyText},
        {"main", "loja.example", nine, kInvalidUrlText},
        {"main", "http://loja.example/", {}, kNotPublicHttpsText},
        {"main", kShop, nine, kTooManySitesText},
        {"main", kShop, {"https://a.example", "https://b.example:8443"}, kNotPublicHttpsText},
    };
    for (const auto& c : cases) {
        auto answer = work_start(ctx, c.caller, c.url, c.sites);
        EXPECT_EQ(answer ? "" : answer.error(), c.expected) << c.url;
    }
    // Checked once after all the rows: a refused start must neither open a window nor leave a
    // session behind.
    EXPECT_TRUE(host.opened_urls.empty());
    EXPECT_FALSE(state.session.lock_ignoring_poison()->has_value());
}

TEST_F(Session, StartStoresTheSessionAndLoadsTheParsedAddress) {
    auto first = work_start(ctx, "main", "HTTPS://Loja.Example:443/p?x=1",
                            {"https://outro.example/a", "https://outro.example/b", "https://LOJA.example"});
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(host.opened_urls, std::vector<std::string>{kShop});
    auto& s = session();
    EXPECT_EQ(s.id, *first);
    // Sites are reduced to origins in the order given and duplicates stay. The shop's own origin
    // is already in the list, so it is not added a second time; compare the second start below,
    // where it is missing and gets appended.
    EXPECT_EQ(s.sites, (std::vector<std::string>{"https://outro.example", "https://outro.example",
                                                 "https://loja.example"}));
    EXPECT_EQ(s.history, std::vector<std::string>{kShop});
    EXPECT_TRUE(s.page_ready);
    EXPECT_EQ(s.page_epoch, 1u);

    // Another start is refused and spends a number; so does every ticket.
    EXPECT_EQ(work_start(ctx, "main", kShop, {}).error(), kSessionExistsText);
    ASSERT_TRUE(work_stop(ctx, "main", std::nullopt));
    auto second = work_start(ctx, "main", kShop, {"https://outro.example"});
    ASSERT_TRUE(second);
    // Skips the five characters of "work-", so "work-12" gives 12.
    const auto number = [](const std::string& id) {
        return std::stoull(id.substr(5));
    };
    // If the first id is 7, the refused start takes 8 and this one gets 9.
    EXPECT_EQ(number(*second), number(*first) + 2);
    EXPECT_EQ(session().sites, (std::vector<std::string>{"https://outro.example", "https://loja.example"}));
}

// The host's error text must reach the caller unchanged, and the session stored for the build must
// be gone afterwards, or every later start would be refused.
TEST_F(Session, AFailedBuildRemovesOnlyItsOwnSession) {
    host.open_failure = "A janela não pôde ser criada.";
    EXPECT_EQ(work_start(ctx, "main", kShop, {}).error(), "A janela não pôde ser criada.");
    EXPECT_FALSE(state.session.lock_ignoring_poison()->has_value());

    // A stop and another start ran during the build: the failing start leaves the other session alone.
    struct ReplacingHost : FakeTaskHost {
        using FakeTaskHost::FakeTaskHost;
        WorkState* target = nullptr;
        // Takes the session lock from inside open_window, so work_start has to call the host
        // without holding that lock.
        Status open_window(const std::string&, const std::string&) override {
            WorkSession replacement;
            replacement.id = "work-999999";
            *target->session.lock_ignoring_poison() = replacement;
            return error("falhou");
        }
    } replacing(state);
    replacing.target = &state;
    WorkContext replaced{state, replacing, {}};
    EXPECT_EQ(work_start(replaced, "main", kShop, {}).error(), "falhou");
    auto guard = state.session.lock_ignoring_poison();
    ASSERT_TRUE(guard->has_value());
    // Cleanup after the failure must look at whose session is stored; clearing the slot blindly
    // would remove work-999999 here.
    EXPECT_EQ((*guard)->id, "work-999999");
}

TEST_F(Session, ASessionStoppedDuringTheBuildClosesTheNewWindow) {
    // The stop runs while work_start is still building, after the session was stored. When the
    // build returns, start has to notice that its session is gone and close the window, which
    // otherwise would stay open without a session.
    host.on_open = [&](const std::string&) {
        ASSERT_TRUE(work_stop(ctx, "main", std::nullopt));
    };
    EXPECT_EQ(work_start(ctx, "main", kShop, {}).error(), kSessionStoppedText);
    EXPECT_FALSE(host.closed.empty());
    EXPECT_FALSE(state.session.lock_ignoring_poison()->has_value());
}

// A stop with no id takes whatever session is stored. A stop naming another id still reports
// success but touches neither the session nor the window, and having no session at all is no error
// either.
TEST_F(Session, StopTakesOnlyTheNamedOrAnySession) {
    EXPECT_TRUE(work_stop(ctx, "main", std::nullopt)); // nothing to stop
    EXPECT_EQ(work_stop(ctx, "work-1", std::nullopt).error(), kMainOnlyText);
    const auto id = start();
    EXPECT_TRUE(work_stop(ctx, "main", std::string("work-0")));
    EXPECT_TRUE(state.session.lock_ignoring_poison()->has_value());
    EXPECT_TRUE(host.closed.empty());
    EXPECT_TRUE(work_stop(ctx, "main", id));
    EXPECT_FALSE(state.session.lock_ignoring_poison()->has_value());
    EXPECT_EQ(host.closed, std::vector<std::string>{id});
}

TEST_F(Session, ExpiresJustAfterNineHundredSecondsAndStaysStored) {
    const auto id = start();
    // The limit itself still counts as live; only a time beyond 900 s expires. The successful
    // observation at this moment does not extend the life, or the extra nanosecond below would not
    // matter.
    clock += std::chrono::seconds(900);
    EXPECT_TRUE(work_observe(ctx, "main", id)) << "exactly 900 s is live";
    clock += std::chrono::nanoseconds(1);
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kSessionExpiredText);
    EXPECT_FALSE(task_navigation_allowed(state, id, "https://loja.example/b"));
    // An expired session keeps its slot, so a new start is refused until someone stops the old
    // one.
    EXPECT_EQ(work_start(ctx, "main", kShop, {}).error(), kSessionExistsText);
    EXPECT_TRUE(work_stop(ctx, "main", std::nullopt));
    EXPECT_TRUE(work_start(ctx, "main", kShop, {}));
}

// A navigation passes only for the stored session's id and an address whose origin is in its list,
// which includes the shop's own origin.
TEST_F(Session, NavigationsFollowThePolicyAndTheHistoryStaysBounded) {
    const auto id = start({"https://outro.example"});
    EXPECT_FALSE(task_navigation_allowed(state, id, "https://mau.example/"));
    EXPECT_FALSE(task_navigation_allowed(state, id, "http://loja.example/"));
    EXPECT_FALSE(task_navigation_allowed(state, "work-0", "https://loja.example/"));
    EXPECT_TRUE(task_navigation_allowed(state, id, "https://outro.example/x"));

    // A refused page changes nothing; a reload adds no entry but is a new generation.
    host.load(id, "https://mau.example/");
    EXPECT_EQ(session().page_epoch, 1u);
    // Plants a stored observation so that the reload can be seen to clear it: what was read
    // belongs to the earlier page generation.
    session().observation = ordered_json::object();
    host.load(id, kShop);
    EXPECT_EQ(session().history.size(), 1u);
    EXPECT_EQ(session().page_epoch, 2u);
    EXPECT_FALSE(session().observation);

    // The shop plus 60 loads makes 61 entries. Keeping the newest 50 drops eleven, the shop and /0
    // to /9, so /10 is now the oldest.
    for (int i = 0; i < 60; ++i)
        host.load(id, "https://loja.example/" + std::to_string(i));
    EXPECT_EQ(session().history.size(), 50u);
    EXPECT_EQ(session().history.front(), "https://loja.example/10");
    EXPECT_EQ(session().history.back(), "https://loja.example/59");

    // A load that starts leaves the page not ready until it finishes.
    task_page_load(state, id, PageLoad::started, "https://loja.example/z");
    EXPECT_FALSE(session().page_ready);
    task_page_load(state, id, PageLoad::finished, "https://loja.example/z");
    EXPECT_TRUE(session().page_ready);
}

TEST_F(Session, BackPopsTheHistoryOnTheNextAllowedLoad) {
    const auto id = start({"https://outro.example"});
    host.load(id, "https://loja.example/b");
    // Plays the browser's part: the earlier page loads while work_navigate is still running. With
    // going_back set, that load removes the last entry instead of adding one, so shop, b becomes
    // shop.
    host.on_back = [&](const std::string& label) {
        host.load(label, kShop);
    };
    ASSERT_TRUE(work_navigate(ctx, "main", id, "back"));
    EXPECT_EQ(session().history, std::vector<std::string>{kShop});
    EXPECT_FALSE(session().going_back);

    // A refused back keeps going_back for the next allowed load, which then removes an entry.
    host.load(id, "https://loja.example/c");
    host.on_back = [&](const std::string& label) {
        host.load(label, "https://mau.example/");
    };
    ASSERT_TRUE(work_navigate(ctx, "main", id, "back"));
    EXPECT_TRUE(session().going_back);
    host.load(id, "https://loja.example/d");
    // The history was shop, c. The load of /d uses up the flag, so c goes and /d is not recorded.
    EXPECT_EQ(session().history, std::vector<std::string>{kShop});

    // Back to another site is refused; with one entry back passes without going_back.
    host.load(id, "https://outro.example/e");
    // The last two entries are the shop and outro.example. Both are allowed sites, but going back
    // must stay within one origin.
    EXPECT_EQ(error_of(work_navigate(ctx, "main", id, "back")), kBackOtherSiteText);
    // The history would refuse a back here, yet the answer is the unsupported text, so the
    // direction is judged first. The next line shows the same for the caller.
    EXPECT_EQ(error_of(work_navigate(ctx, "main", id, "forward")), kUnsupportedText);
    EXPECT_EQ(error_of(work_navigate(ctx, "work-9", id, "back")), kMainOnlyText);
}

// The window label is the session id, so the destruction of a window with another label must not
// end the stored session.
TEST_F(Session, TheWindowsDestructionEndsOnlyItsOwnSession) {
    const auto id = start();
    host.destroy_window("work-0");
    EXPECT_TRUE(state.session.lock_ignoring_poison()->has_value());
    host.destroy_window(id);
    EXPECT_FALSE(state.session.lock_ignoring_poison()->has_value());
}

TEST_F(Session, APoisonedLockRefusesEverything) {
    const auto id = start();
    try {
        // The guard is destroyed while the exception unwinds the stack, and that is what marks the
        // lock as poisoned.
        auto guard = state.session.lock();
        throw std::runtime_error("fault");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(work_start(ctx, "main", kShop, {}).error(), kLockErrorText);
    EXPECT_EQ(work_stop(ctx, "main", std::nullopt).error(), kLockErrorText);
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kLockErrorText);
    EXPECT_EQ(error_of(work_prepare(ctx, "main", id, "click", 0, std::nullopt)), kLockErrorText);
    // This check has no error text to give, so a poisoned lock comes out as a refused navigation.
    EXPECT_FALSE(task_navigation_allowed(state, id, kShop));
}

// The page function returns the raw text of the evaluation, or nullopt when the page gives no
// answer at all.
struct ExchangeCase {
    const char* name;
    std::function<std::optional<std::string>(const std::string&)> page;
    std::string expected;
};

TEST_F(Session, ObservationRefusalsKeepTheStoredOne) {
    const auto id = start();
    ASSERT_TRUE(work_observe(ctx, "main", id));
    // 301 characters: cut to 300 code points, exactly one é remains. Each é is two bytes, so a cut
    // at 300 bytes would split the first one in half.
    const std::string long_error = std::string(299, 'x') + "éé";
    // Two bytes short of the cap, which leaves room for the quotes: quoted it is exactly the cap,
    // and with one more letter it is one byte too large.
    const std::string big = std::string(kLargestAnswer - 2, 'a');
    const std::vector<ExchangeCase> cases{
        {"no answer", [](const std::string&) { return std::nullopt; }, kNoAnswerText},
        {"too large", [&](const std::string&) { return "\"" + big + "a\""; }, kPageTooLargeText},
        {"not JSON", [](const std::string&) { return std::string("{"); }, kBadBrowserAnswerText},
        {"bad inner JSON", [](const std::string&) { return std::string("\"{\""); }, kBadAnswerText},
        {"wrapped four times",
         [](const std::string&) {
             // Four string layers around the number 1. Reading the browser's answer removes one
             // and the three rounds of parse_result remove three more, which leaves the string "1"
             // and not a value.
             return dump_json(json(dump_json(json(dump_json(json(wrapped(json(1))))))));
         },
         kBadAnswerText},
        {"thrown: null", [](const std::string&) { return std::string("null"); }, kNotReadyText},
        {"page refusal cut to 300 code points",
         [&](const std::string&) {
             return wrapped(json{{"error", long_error}});
         },
         std::string(299, 'x') + "é"},
        {"IP address page", [](const std::string&) { return wrapped(observation("https://127.0.0.1/")); },
         kPageOutsideText},
        {"other site", [](const std::string&) { return wrapped(observation("https://mau.example/")); },
         kPageOutsideText},
        {"deep nesting",
         [](const std::string&) { return std::string(100000, '[') + std::string(100000, ']'); },
         kBadBrowserAnswerText},
    };
    // The deeply nested row has matching brackets and is well-formed JSON, yet it gets the text
    // for malformed input: the depth alone is refused. After each row the observation from the
    // start of the test must still be there.
    for (const auto& c : cases) {
        host.page = c.page;
        EXPECT_EQ(error_of(work_observe(ctx, "main", id)), c.expected) << c.name;
        ASSERT_TRUE(session().observation) << c.name;
    }
    // The largest answer read is exactly the cap.
    host.page = [&](const std::string&) {
        return "\"" + big + "\"";
    };
    // The text passes the size check and is a valid JSON string, but its content, a run of
    // letters, is not JSON. Getting this text and not the size refusal proves the cap is
    // inclusive.
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kBadAnswerText);
}

TEST_F(Session, AnExchangeThatOutlivesItsWaitIsDropped) {
    const auto id = start();
    // The wait runs in real time, not on the test clock, so it is cut to one millisecond to let it
    // elapse quickly.
    ctx.timings.reply_wait = std::chrono::milliseconds(1);
    std::vector<TaskHost::Answer> kept;
    struct KeepingHost : FakeTaskHost {
        using FakeTaskHost::FakeTaskHost;
        std::vector<Answer>* kept = nullptr;
        // This host never opened the window, so it has to claim one for the command to reach
        // evaluate.
        bool has_window(const std::string&) override { return true; }
        Status evaluate(const std::string&, std::string, Answer answer) override {
            // Keeps the callback without calling it, so work_observe runs into its time limit.
            kept->push_back(std::move(answer));
            return ok();
        }
    };
    KeepingHost keeping(state);
    keeping.kept = &kept;
    WorkContext slow{state, keeping, ctx.timings};
    EXPECT_EQ(error_of(work_observe(slow, "main", id)), kNoAnswerText);
    // The command has already returned, so the callback must not depend on anything that lived
    // only during that call, and it must not store an observation.
    kept.front()(wrapped(observation())); // too late: nothing happens
    EXPECT_FALSE(session().observation);
}

TEST_F(Session, ObservingWaitsForTheLoadAndNoticesChanges) {
    const auto id = start();
    task_page_load(state, id, PageLoad::started, kShop);
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kNotLoadedText);
    // One full wait is 120 sleeps before the command gives up. The fake host counts them, so the
    // number is exact.
    EXPECT_EQ(host.sleeps.load(), 120);

    // The load finishes during the first sleep, so the command goes on instead of using up its
    // wait.
    host.on_sleep = [&] {
        task_page_load(state, id, PageLoad::finished, kShop);
    };
    EXPECT_TRUE(work_observe(ctx, "main", id));

    // The page navigates while it answers.
    host.page = [&](const std::string&) -> std::optional<std::string> {
        task_page_load(state, id, PageLoad::started, "https://loja.example/n");
        task_page_load(state, id, PageLoad::finished, "https://loja.example/n");
        return wrapped(observation());
    };
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kPageChangedText);

    host.destroy_window(id);
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kSessionEndedText);
}

TEST_F(Session, BuildCallPassesModelTextOnlyAsJsonLiterals) {
    // The quote in the text is escaped, so the rest of it stays inside the string literal and does
    // not run. Object keys come out sorted: f before k, although k was given first.
    const auto call = build_call("S\n", "fill", json{{"k", "b"}, {"f", "a"}}, json(3), "\");alert(1);//ç");
    EXPECT_EQ(call, "(()=>{S\n;return _vornworkJSON(\"fill\",{\"f\":\"a\",\"k\":\"b\"},3,"
                    "\"\\\");alert(1);//ç\");})()");
    // Missing arguments become null, while an empty text stays an empty string literal.
    EXPECT_EQ(build_call("S\n", "observe", nullptr, nullptr, ""),
              "(()=>{S\n;return _vornworkJSON(\"observe\",null,null,\"\");})()");
    // The final newline matters because the call is appended directly: if the script ended in a
    // line comment, the return statement would become part of it.
    EXPECT_EQ(page_script().back(), '\n');
    EXPECT_NE(page_script().find("function _vornworkJSON"), std::string::npos);
}

TEST_F(Session, ParseResultUndoesUpToThreeRounds) {
    // Two string layers around the object's own text take three parses: string, string, object.
    EXPECT_EQ(*parse_result(ordered_json(dump_json(json(dump_json(json(dump_json(json{{"a", 1}}))))))),
              ordered_json({{"a", 1}}));
    // A value that is not a string needs no parsing and passes unchanged.
    EXPECT_EQ(*parse_result(ordered_json::array({1})), ordered_json::array({1}));
    // One layer more than above: after three rounds the result is still the string "x", which is
    // refused.
    EXPECT_EQ(parse_result(ordered_json(dump_json(json(dump_json(json(dump_json(json("x")))))))).error(),
              kBadAnswerText);
}

// Approval.

class Approval : public Session {
protected:
    void SetUp() override {
        // The base set-up comes first, since start and observe need its clock and page answers. If
        // the assertion below fails, googletest skips the test body.
        Session::SetUp();
        id = start({"https://outro.example"});
        ASSERT_TRUE(work_observe(ctx, "main", id));
    }
    // By default clicks element 0, which passes the policy. Returns 0 after recording a failure.
    std::uint64_t prepare(std::string action = "click", std::uint64_t target = 0,
                          std::optional<std::string> value = std::nullopt) {
        auto ticket = work_prepare(ctx, "main", id, action, target, value);
        EXPECT_TRUE(ticket) << ticket.error();
        return ticket ? (*ticket)["ticket"].get<std::uint64_t>() : 0;
    }
    // Counts over the host's whole life and is not reset between rounds, so loops compare it with
    // a running total.
    std::size_t page_calls(const std::string& action) {
        std::size_t n = 0;
        for (const auto& call : host.calls)
            n += call.find("_vornworkJSON(\"" + action + "\"") != std::string::npos;
        return n;
    }
    std::string id;
};

TEST_F(Approval, PrepareRefusesInOrder) {
    struct Case {
        std::string caller, action;
        std::uint64_t target;
        std::optional<std::string> value;
        std::string expected;
    };
    // Element 2 shows the difference between the actions: filling it gets as far as the length
    // check, which counts bytes, while clicking it is refused for its sensitive form. The ids run
    // from 0 to 2, so 3 is unknown.
    const std::vector<Case> cases{
        {"work-1", "click", 0, std::nullopt, kMainOnlyText},
        {"main", "submit", 0, std::nullopt, kUnsupportedText},
        {"main", "fill", 2, std::string(4001, 'a'), kValueTooLongText},
        {"main", "fill", 2, euros(1334), kValueTooLongText}, // 4,002 bytes in fewer than 4,000 characters
        {"main", "click", 3, std::nullopt, kBadElementText},
        {"main", "click", 1, std::nullopt, kOutsideSitesText},
        {"main", "click", 2, std::nullopt, kSensitiveFormText},
    };
    for (const auto& c : cases) {
        auto answer = work_prepare(ctx, c.caller, id, c.action, c.target, c.value);
        EXPECT_EQ(error_of(answer), c.expected) << c.action << " " << c.target;
    }
    // A refusal must neither reserve the action slot nor use up the observation, so the caller can
    // try again without reading the page anew.
    EXPECT_FALSE(session().action_pending);
    EXPECT_TRUE(session().observation);
    EXPECT_EQ(error_of(work_prepare(ctx, "main", "work-0", "click", 0, std::nullopt)), kSessionEndedText);
}

TEST_F(Approval, TheTicketNamesTheActionAndIsSpentOnce) {
    // 4,000 bytes is the longest value accepted; 4,001 is refused above.
    auto ticket = work_prepare(ctx, "main", id, "fill", 2, std::string(4000, 'a'));
    ASSERT_TRUE(ticket) << ticket.error();
    const auto number = (*ticket)["ticket"].get<std::uint64_t>();
    EXPECT_EQ(
        dump_json(*ticket),
        R"({"action":"fill","destination":"","label":"Nome","site":"https://loja.example/p?x=1","ticket":)" +
            std::to_string(number) + "}");
    EXPECT_EQ(host.focus_requests.load(), 1);
    // Preparing consumes the observation, so a second action needs a new look at the page.
    EXPECT_FALSE(session().observation);

    // While it waits: no second action, no observing, no back.
    EXPECT_EQ(error_of(work_prepare(ctx, "main", id, "click", 0, std::nullopt)), kPendingOrLimitText);
    EXPECT_EQ(error_of(work_observe(ctx, "main", id)), kPendingText);
    EXPECT_EQ(error_of(work_navigate(ctx, "main", id, "back")), kPendingText);

    // A wrong ticket changes nothing; the right one runs once.
    EXPECT_EQ(error_of(work_decide(ctx, "main", id, number + 1000, true)), kBadTicketText);
    EXPECT_EQ(error_of(work_decide(ctx, "main", id, number + 1000, false)), kBadTicketText);
    auto done = work_decide(ctx, "main", id, number, true);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(*done, ordered_json({{"ok", true}}));
    EXPECT_EQ(page_calls("fill"), 1u);
    // The call hands the page the fingerprint and the element's key from the observation, then the
    // element id and the value.
    EXPECT_NE(host.calls.back().find(R"(,{"f":"f0","k":"k2"},2,")" + std::string(4000, 'a') + "\");})()"),
              std::string::npos);
    EXPECT_EQ(error_of(work_decide(ctx, "main", id, number, true)), kBadTicketText);
    EXPECT_EQ(page_calls("fill"), 1u);
    EXPECT_FALSE(session().action_pending);
    EXPECT_EQ(session().actions_done, 1u);
    EXPECT_EQ(error_of(work_prepare(ctx, "main", id, "click", 0, std::nullopt)), kObserveFirstText);
}

TEST_F(Approval, DecisionsThatDoNotRunLeaveTheCountAlone) {
    struct Case {
        const char* name;
        bool approve;
        std::function<void()> between;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"refused", false, [] {}, kRefusedText},
        {"navigated", true, [&] { host.load(id, "https://loja.example/outra"); }, kPageChangedText},
        {"loading", true, [&] { task_page_load(state, id, PageLoad::started, kShop); }, kPageChangedText},
    };
    for (const auto& c : cases) {
        // Makes the page ready again, so that a row does not depend on how the one before left it.
        task_page_load(state, id, PageLoad::finished, kShop);
        ASSERT_TRUE(work_observe(ctx, "main", id)) << c.name;
        const auto ticket = prepare();
        c.between();
        EXPECT_EQ(error_of(work_decide(ctx, "main", id, ticket, c.approve)), c.expected) << c.name;
        // A decision that runs nothing still frees the slot and leaves no observation, so the next
        // attempt has to start from a fresh reading.
        EXPECT_FALSE(session().action_pending) << c.name;
        EXPECT_FALSE(session().observation) << c.name;
    }
    EXPECT_EQ(session().actions_done, 0u);
    EXPECT_EQ(page_calls("click"), 0u);
}

TEST_F(Approval, ThePagesAnswerDecidesTheResultAndEveryApprovalCounts) {
    // The page's own error text is passed on. The string "true" is not the boolean, so it does not
    // confirm success.
    const std::vector<std::pair<std::optional<std::string>, std::string>> answers{
        {wrapped(json{{"error", "O elemento mudou. Lê a página novamente antes de agir."}}),
         "O elemento mudou. Lê a página novamente antes de agir."},
        {wrapped(json{{"ok", "true"}}), kUnconfirmedText},
        {std::nullopt, kNoAnswerText},
    };
    std::uint32_t count = 0;
    for (const auto& [answer, expected] : answers) {
        ASSERT_TRUE(work_observe(ctx, "main", id));
        const auto ticket = prepare();
        host.page = [answer](const std::string&) {
            return answer;
        };
        EXPECT_EQ(error_of(work_decide(ctx, "main", id, ticket, true)), expected);
        // The count goes up even when the page reports an error or stays silent, because the call
        // had already been made.
        EXPECT_EQ(session().actions_done, ++count);
        EXPECT_FALSE(session().action_pending);
        // Restores the normal answers; otherwise the next round's observation would receive this
        // round's action answer.
        SetUpPage();
    }
}

TEST_F(Approval, TheTwentyFifthActionIsRefused) {
    // Each round takes a fresh observation and completes its action, so the refusal after 24 comes
    // from the limit and not from a waiting action, although both share one text.
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(work_observe(ctx, "main", id));
        ASSERT_TRUE(work_decide(ctx, "main", id, prepare(), true));
    }
    ASSERT_TRUE(work_observe(ctx, "main", id));
    EXPECT_EQ(error_of(work_prepare(ctx, "main", id, "click", 0, std::nullopt)), kPendingOrLimitText);
}

TEST_F(Approval, TwoThreadsDecidingOneTicketRunItOnce) {
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(work_observe(ctx, "main", id));
        const auto ticket = prepare();
        std::atomic<int> go{0};
        Result<ordered_json> a = error(""), b = error("");
        std::thread first([&] {
            // Each thread waits until both have arrived, so that the two decisions overlap as
            // closely as possible.
            ++go;
            while (go.load() < 2) {
            }
            a = work_decide(ctx, "main", id, ticket, true);
        });
        std::thread second([&] {
            ++go;
            while (go.load() < 2) {
            }
            b = work_decide(ctx, "main", id, ticket, true);
        });
        first.join();
        second.join();
        // Exactly one of them may succeed; the loser finds the ticket already spent. The results
        // are read only after both joins.
        EXPECT_NE(a.ok(), b.ok()) << "round " << round;
        EXPECT_EQ((a.ok() ? b : a).error(), kBadTicketText);
        EXPECT_EQ(page_calls("click"), static_cast<std::size_t>(round + 1));
        // Stops below the limit of 24 actions, since a further round or two would make prepare
        // refuse.
        if (session().actions_done == 23)
            break;
    }
}

TEST_F(Approval, ATicketOfAnotherSessionIsRefused) {
    const auto ticket = prepare();
    ASSERT_TRUE(work_stop(ctx, "main", std::nullopt));
    const auto other = start();
    ASSERT_TRUE(work_observe(ctx, "main", other));
    // The old id fails because its session is gone. With the new id the session is found, but the
    // old ticket number means nothing there.
    EXPECT_EQ(error_of(work_decide(ctx, "main", id, ticket, true)), kSessionEndedText);
    EXPECT_EQ(error_of(work_decide(ctx, "main", other, ticket, true)), kBadTicketText);
}

} // namespace
} // namespace vv::vornwork
