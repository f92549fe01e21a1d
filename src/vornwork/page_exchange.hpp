#pragma once
// The shell's side of the page script: the call text, one evaluation with its bounded wait, and the guarded
// observation that the commands store in the session.

#include "core/json.hpp"
#include "core/result.hpp"
#include "vornwork/task_host.hpp"
#include "vornwork/work_state.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace vv::vornwork {

inline constexpr const char* kNoAnswerText =
    "O browser não respondeu. Observa a página antes de tentar outra ação.";
inline constexpr const char* kPageTooLargeText = "A página é demasiado grande para ler.";
inline constexpr const char* kBadBrowserAnswerText = "Resposta inválida do browser.";
inline constexpr const char* kBadAnswerText = "Resposta inválida.";
inline constexpr const char* kNotLoadedText =
    "O site não acabou de carregar. Verifica o browser ou tenta novamente.";
inline constexpr const char* kPendingText = "Há uma ação pendente.";
inline constexpr const char* kBrowserClosedText = "Browser fechado.";
inline constexpr const char* kNotReadyText = "A página ainda não está pronta.";
inline constexpr const char* kPageChangedText = "A página mudou. Observa novamente.";
inline constexpr const char* kPageOutsideText = "Página fora dos sites autorizados.";
inline constexpr const char* kUnsupportedText = "Ação não suportada.";

inline constexpr std::size_t kLargestAnswer = 524288;

// The waits of one exchange; tests shorten the reply wait.
struct ExchangeTimings {
    int ready_checks = 120;
    std::chrono::milliseconds ready_pause{100};
    std::chrono::milliseconds reply_wait{8000};
    std::chrono::milliseconds back_pause{400};
};

// Everything a command body works with.
struct WorkContext {
    WorkState& state;
    TaskHost& host;
    ExchangeTimings timings{};
};

// The page script from the embedded document.
const std::string& page_script();
// The text evaluated in the page: the script, then one call of its entry point with JSON literals only.
std::string build_call(std::string_view script, std::string_view action, const json& expected,
                       const json& target, std::string_view value);
// Undoes up to three rounds of string wrapping.
Result<ordered_json> parse_result(ordered_json value);
// Decodes the evaluation's answer text: size cap, JSON, nesting cap, then parse_result.
Result<ordered_json> read_answer(const std::string& text);

// One evaluation in the session's task window and its bounded wait, with the lock released while waiting.
Result<ordered_json> script_round_trip(WorkContext& ctx, const std::string& id, std::string call);
// Waits until the session's page has finished loading.
Status wait_for_page_ready(WorkContext& ctx, const std::string& id);
// One guarded observation ("observe" or "scroll"), stored in the session when accepted.
Result<ordered_json> page_action(WorkContext& ctx, const std::string& id, std::string_view action,
                                 std::string_view value);

Result<ordered_json> work_observe(WorkContext& ctx, std::string_view caller, const std::string& id);
Result<ordered_json> work_navigate(WorkContext& ctx, std::string_view caller, const std::string& id,
                                   std::string_view kind);

} // namespace vv::vornwork
