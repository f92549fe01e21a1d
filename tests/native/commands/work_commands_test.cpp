// The task-browser commands through the guard and the dispatcher: their argument errors come first, only the
// main window reaches the bodies, and a whole start, observe, prepare, decide and stop runs on the pool.
#include "call_probe.hpp"
#include "fake_task_host.hpp"
#include "lib/commands/invoke.hpp"
#include "lib/commands/work_commands.hpp"
#include "services_fixture.hpp"
#include "vornwork/work_state.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vv::json;
using vv::commands::invoke_guard;
using vv::testing::CallProbe;
using vv::testing::rejected;

// Runs the work commands from invoke_guard down to a WorkState whose browser side is a
// FakeTaskHost with scripted page answers. Each call() sends one command, waits for it and returns
// the envelope as text. Later commands depend on earlier ones: work_start yields the id, and
// work_prepare yields the ticket that work_decide uses up.
class WorkCommands : public vv::testing::ServicesFixture {
protected:
    WorkCommands() {
        // The commands reach the state through this registry, so it has to be registered, and
        // given its host, before the first call.
        states.manage(work_state);
        work_state->set_host(host);
        // Plays the page: it receives the script text and returns the result of evaluating it.
        // Only the observe call is told apart, and everything else reports success.
        host->page = [](const std::string& call) -> std::optional<std::string> {
            if (call.find("_vornworkJSON(\"observe\"") != std::string::npos) {
                const json observation = {
                    {"url", "https://loja.example/"},
                    {"elements", {{{"tag", "button"}, {"label", "Comprar"}, {"key", "k"}}}},
                    {"fingerprint", "f"}};
                // Encoded twice, because the page hands back a JSON string whose content is itself
                // JSON. In the same way {"ok":true} becomes "{\"ok\":true}" below.
                return vv::dump_json(json(vv::dump_json(observation)));
            }
            return vv::dump_json(json(R"({"ok":true})"));
        };
    }

    std::string call(const std::string& name, json args, const std::string& label = "main") {
        CallProbe probe;
        auto request = probe.request(name, std::move(args), label);
        EXPECT_TRUE(invoke_guard(request, services));
        auto answer = probe.wait();
        return answer ? answer->envelope : "no answer";
    }

    std::shared_ptr<vv::vornwork::WorkState> work_state = std::make_shared<vv::vornwork::WorkState>();
    // Declared after work_state because it is built from it, and members are initialised in
    // declaration order.
    std::shared_ptr<vv::vornwork::testing::FakeTaskHost> host =
        std::make_shared<vv::vornwork::testing::FakeTaskHost>(*work_state);
};

TEST_F(WorkCommands, ArgumentErrorsNameTheKeyBeforeAnyBodyRuns) {
    struct Case {
        const char* name;
        json args;
        std::string text;
    };
    // The keys ahead of the faulty one are valid, so each message must name exactly the key at
    // fault. An error inside a list is reported under the key of the list: the 1 in sites is named
    // as sites. A target of -1 or 2.5 is refused, not converted.
    const std::vector<Case> cases{
        {"work_start",
         {{"url", "https://loja.example/"}},
         "invalid args `sites` for command `work_start`: command work_start missing required key sites"},
        {"work_start",
         {{"url", "https://loja.example/"}, {"sites", {1}}},
         "invalid args `sites` for command `work_start`: invalid type: an integer, expected a string"},
        {"work_prepare",
         {{"id", "work-1"}, {"action", "click"}, {"target", -1}},
         "invalid args `target` for command `work_prepare`: invalid type: a negative integer, expected an "
         "unsigned "
         "64-bit integer"},
        {"work_prepare",
         {{"id", "work-1"}, {"action", "click"}, {"target", 2.5}},
         "invalid args `target` for command `work_prepare`: invalid type: a floating point number, expected "
         "an "
         "unsigned 64-bit integer"},
        {"work_decide",
         {{"id", "work-1"}, {"ticket", 3}, {"approve", "sim"}},
         "invalid args `approve` for command `work_decide`: invalid type: a string, expected a boolean"},
        {"work_stop",
         {{"id", 7}},
         "invalid args `id` for command `work_stop`: invalid type: an integer, expected a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call(c.name, c.args), rejected(c.text));
    }
    // The work_start cases carried a usable url, so an empty list shows that nothing was opened
    // before the arguments had been read completely.
    EXPECT_TRUE(host->opened_urls.empty());
}

TEST_F(WorkCommands, OnlyTheMainWindowControlsTheTaskBrowser) {
    // None of these labels starts with "work-", so they pass the guard and the rejection comes
    // from the command itself. The label has to equal "main" exactly, including case and length.
    for (const char* label : {"", "mainx", "Main"}) {
        // The arguments are complete and valid, which leaves the label as the only reason to
        // refuse.
        EXPECT_EQ(call("work_start", {{"url", "https://loja.example/"}, {"sites", json::array()}}, label),
                  rejected("Apenas a janela principal pode controlar o VornWork."));
    }
    // A task window never gets that far: the guard refuses it first.
    EXPECT_EQ(call("work_stop", json::object(), "work-1"),
              rejected("VornWork browser has no app command access"));
    EXPECT_TRUE(host->opened_urls.empty());
}

TEST_F(WorkCommands, AWholeTaskRunsThroughTheDispatcher) {
    const std::string started =
        call("work_start", {{"url", "https://loja.example/"}, {"sites", json::array()}});
    const auto envelope = json::parse(started);
    // Checked first because a rejected start would carry no usable id for the rest of the test.
    ASSERT_TRUE(envelope["ok"].get<bool>()) << started;
    const std::string id = envelope["value"];

    // The quotes are matched unescaped, so the page's doubly encoded text must have been decoded
    // and placed in the envelope as real JSON.
    EXPECT_NE(call("work_observe", {{"id", id}}).find(R"("fingerprint":"f")"), std::string::npos);
    // Preparing only hands out a ticket. The click gets its result from the decision that follows.
    const auto ticket = json::parse(call("work_prepare", {{"id", id}, {"action", "click"}, {"target", 0}}));
    ASSERT_TRUE(ticket["ok"].get<bool>()) << ticket;
    const auto number = ticket["value"]["ticket"].get<std::uint64_t>();
    EXPECT_EQ(call("work_decide", {{"id", id}, {"ticket", number}, {"approve", true}}),
              vv::testing::resolved(R"({"ok":true})"));
    // Repeats the call above word for word: a ticket is used up by its first decision, so an
    // approval can't trigger the same action twice.
    EXPECT_EQ(call("work_decide", {{"id", id}, {"ticket", number}, {"approve", true}}),
              rejected("Aprovação inválida ou já utilizada."));
    // A null id is accepted here, although a number is rejected as the wrong type. The stop still
    // ends the running session, as the next call with the known id shows.
    EXPECT_EQ(call("work_stop", {{"id", nullptr}}), vv::testing::resolved("null"));
    EXPECT_EQ(call("work_observe", {{"id", id}}), rejected("Sessão terminada."));
}

} // namespace
