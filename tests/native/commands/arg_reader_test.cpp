// The argument reader's answers, with the exact rejection texts the page receives.
#include "lib/commands/arg_reader.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using vv::commands::ArgReader;
using vv::fw::CommandArgs;

// A rejection as the page sees it for `key` of `command`.
std::string invalid(const std::string& key, const std::string& command, const std::string& reason) {
    return "invalid args `" + key + "` for command `" + command + "`: " + reason;
}

// Goes through `invalid`, so the key and the command each appear twice. For `root` of
// `code_list_dir` the text is: invalid args `root` for command `code_list_dir`: command
// code_list_dir missing required key root.
std::string missing(const std::string& key, const std::string& command) {
    return invalid(key, command, "command " + command + " missing required key " + key);
}

// Folds a result of any type into one string, so refusals compare by their exact text. The value
// of a success is dropped, so tests that care about it read it separately.
template <class T>
std::string outcome(const vv::Result<T>& result) {
    return result ? "ok" : result.error();
}

// The text must be valid JSON, since a parse error is thrown rather than returned.
CommandArgs args(const char* text) {
    return vv::json::parse(text);
}

TEST(ArgReader, UnsignedIntegersAreWholeNumbersFromZeroTo2To64Minus1) {
    struct Case {
        const char* args;
        std::optional<std::uint64_t> value; // none: refused with `reason`
        const char* reason;
    };
    const char* expected = "an unsigned 64-bit integer";
    // The type is judged as the JSON parser stored it, not by the numeric value. 1500.0 and 1e3
    // are whole but parsed as floating point, so they are refused. 18446744073709551615 is the
    // largest unsigned 64-bit value; one more no longer fits an integer and is parsed as floating
    // point too, which explains its error text.
    const std::vector<Case> cases = {
        {R"({"timeoutMs": 1500})", 1500, ""},
        {R"({"timeoutMs": 0})", 0, ""},
        {R"({"timeoutMs": 18446744073709551615})", 18446744073709551615ull, ""},
        {R"({"timeoutMs": 18446744073709551616})", {}, "invalid type: a floating point number, expected "},
        {R"({"timeoutMs": 1500.5})", {}, "invalid type: a floating point number, expected "},
        {R"({"timeoutMs": 1500.0})", {}, "invalid type: a floating point number, expected "},
        {R"({"timeoutMs": 1e3})", {}, "invalid type: a floating point number, expected "},
        {R"({"timeoutMs": -1})", {}, "invalid type: a negative integer, expected "},
        {R"({"timeoutMs": "3"})", {}, "invalid type: a string, expected "},
        {R"({"timeoutMs": true})", {}, "invalid type: a boolean, expected "},
        {R"({"timeoutMs": null})", {}, "invalid type: null, expected "},
        {R"({"timeoutMs": [1]})", {}, "invalid type: an array, expected "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandArgs a = args(c.args);
        const auto read = ArgReader("work_prepare", a).unsigned_integer("timeoutMs");
        if (c.value) {
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(*read, *c.value);
        } else {
            // `reason` ends with "expected ", so the shared ending completes the message.
            EXPECT_EQ(outcome(read), invalid("timeoutMs", "work_prepare", std::string(c.reason) + expected));
        }
    }
    // Built in code rather than parsed, a non-negative number is signed; it still reads.
    const CommandArgs built = vv::json{{"target", 3}};
    // The literal 3 is an int, which the JSON library stores as signed, while the parser stores
    // non-negative numbers as unsigned. The reader has to take both kinds.
    EXPECT_EQ(*ArgReader("work_prepare", built).unsigned_integer("target"), 3u);
}

TEST(ArgReader, StringsBooleansAndArraysAcceptTheirOwnKindOnly) {
    struct Case {
        const char* name;
        const char* args;
        std::string outcome;
    };
    // Each kind reads its own fixed key, so a row's arguments must use `root`, `approve` or
    // `sites` to match. A kind other than the first two is read as an array.
    auto read = [](const char* kind, const CommandArgs& a) -> std::string {
        ArgReader reader("code_list_dir", a);
        const std::string k = kind;
        if (k == "string")
            return outcome(reader.string("root"));
        if (k == "boolean")
            return outcome(reader.boolean("approve"));
        return outcome(reader.string_array("sites"));
    };
    // A wrong element and a wrong container are told apart. [.., 7] complains about the element
    // and expects "a string", while a lone string expects "an array of strings". Both are reported
    // under the key `sites`, without the element's position.
    const std::vector<std::pair<const char*, Case>> cases = {
        {"string", {"a string", R"({"root": "/home/ana/projeto"})", "ok"}},
        {"string", {"an empty string", R"({"root": ""})", "ok"}},
        {"string",
         {"null for a required string", R"({"root": null})",
          invalid("root", "code_list_dir", "invalid type: null, expected a string")}},
        {"string",
         {"a number is not turned into a string", R"({"root": 3})",
          invalid("root", "code_list_dir", "invalid type: an integer, expected a string")}},
        {"string", {"missing", R"({})", missing("root", "code_list_dir")}},
        {"boolean", {"true", R"({"approve": true})", "ok"}},
        {"boolean",
         {"1 is not a boolean", R"({"approve": 1})",
          invalid("approve", "code_list_dir", "invalid type: an integer, expected a boolean")}},
        {"boolean",
         {"a text", R"({"approve": "true"})",
          invalid("approve", "code_list_dir", "invalid type: a string, expected a boolean")}},
        {"array", {"strings", R"({"sites": ["https://a.pt", "https://b.pt"]})", "ok"}},
        {"array", {"empty", R"({"sites": []})", "ok"}},
        {"array",
         {"one element of another kind", R"({"sites": ["https://a.pt", 7]})",
          invalid("sites", "code_list_dir", "invalid type: an integer, expected a string")}},
        {"array",
         {"a lone string", R"({"sites": "https://a.pt"})",
          invalid("sites", "code_list_dir", "invalid type: a string, expected an array of strings")}},
    };
    for (const auto& [kind, c] : cases) {
        SCOPED_TRACE(std::string(kind) + ": " + c.name);
        EXPECT_EQ(read(kind, args(c.args)), c.outcome);
    }
    // The table above compares only "ok" for a good array, so its elements and their order are
    // checked here.
    const CommandArgs sites = args(R"({"sites": ["https://a.pt", "https://b.pt"]})");
    EXPECT_EQ(*ArgReader("work_start", sites).string_array("sites"),
              (std::vector<std::string>{"https://a.pt", "https://b.pt"}));
}

TEST(ArgReader, OptionalKeysAbsentOrNullHaveNoValueButAPresentValueMustFit) {
    // Three ways to have no value: no key, a null, and a key that differs only in case.
    for (const char* text : {R"({})", R"({"runId": null})", R"({"runid": "other"})"}) {
        SCOPED_TRACE(text);
        const CommandArgs a = args(text);
        const auto read = ArgReader("code_run_command", a).optional_string("runId");
        ASSERT_TRUE(read.ok());
        EXPECT_FALSE(read->has_value());
        // The same absent key reads as an integer without an error, because there is no value
        // whose type could be wrong.
        EXPECT_FALSE(ArgReader("code_run_command", a).optional_unsigned_integer("runId")->has_value());
    }
    const CommandArgs given = args(R"({"runId": "r-1", "timeoutMs": 250})");
    // The first star opens the result, the second the optional inside it.
    EXPECT_EQ(**ArgReader("code_run_command", given).optional_string("runId"), "r-1");
    EXPECT_EQ(**ArgReader("code_run_command", given).optional_unsigned_integer("timeoutMs"), 250u);
    // Optional covers absence only. A present value of the wrong kind is refused with the same
    // text as for a required key, so a bad time-out is not silently taken as "not given".
    const CommandArgs wrong = args(R"({"runId": 5, "timeoutMs": -1})");
    EXPECT_EQ(outcome(ArgReader("code_run_command", wrong).optional_string("runId")),
              invalid("runId", "code_run_command", "invalid type: an integer, expected a string"));
    EXPECT_EQ(outcome(ArgReader("code_run_command", wrong).optional_unsigned_integer("timeoutMs")),
              invalid("timeoutMs", "code_run_command",
                      "invalid type: a negative integer, expected an unsigned 64-bit integer"));
}

TEST(ArgReader, KeysMatchExactlyAndArgumentsThatAreNoObjectHaveNoKeys) {
    // Neither spelling is `runId`, so the key is reported as missing, and the extra key is no
    // error.
    const CommandArgs other_case = args(R"({"runid": "r-1", "RunId": "r-2", "extra": 1})");
    EXPECT_EQ(outcome(ArgReader("code_cancel_command", other_case).string("runId")),
              missing("runId", "code_cancel_command"));
    // Two of these texts contain "runId", but as an array element or a bare string, not as a key.
    // Arguments that are not an object behave like an object without keys: a required read says
    // missing, and an optional one has no value.
    for (const char* text : {"[]", R"(["runId"])", R"("runId")", "null", "7"}) {
        SCOPED_TRACE(text);
        const CommandArgs a = args(text);
        EXPECT_EQ(outcome(ArgReader("code_cancel_command", a).string("runId")),
                  missing("runId", "code_cancel_command"));
        EXPECT_FALSE(ArgReader("work_stop", a).optional_string("id")->has_value());
    }
}

TEST(ArgReader, ABytesPayloadFailsTheFirstKeyRead) {
    const CommandArgs raw = vv::fw::RawBody{{0x01, 0x02}, {}};
    const std::string reason =
        "command token_set expected a value for key token but the IPC call used a bytes payload";
    // Here even an optional key is refused, unlike with JSON that is no object. The error names
    // whichever key is read first.
    EXPECT_EQ(outcome(ArgReader("token_set", raw).string("token")), invalid("token", "token_set", reason));
    EXPECT_EQ(outcome(ArgReader("work_stop", raw).optional_string("id")),
              invalid("id", "work_stop",
                      "command work_stop expected a value for key id but the IPC call used a bytes payload"));
}

} // namespace
