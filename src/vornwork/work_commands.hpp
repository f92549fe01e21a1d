#pragma once
// The task-browser session commands and the one-shot approval of each action. Each runs on a pool thread and
// may block; the session lock is held only for the in-memory checks and changes.

#include "core/json.hpp"
#include "core/result.hpp"
#include "vornwork/page_exchange.hpp"
#include "vornwork/work_state.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::vornwork {

inline constexpr const char* kTooManySitesText = "Escolhe até oito sites por tarefa.";
inline constexpr const char* kSessionExistsText = "Termina a sessão anterior primeiro.";
inline constexpr const char* kSessionStoppedText = "Sessão parada.";
inline constexpr const char* kValueTooLongText = "O texto excede o limite desta ação.";
inline constexpr const char* kPendingOrLimitText = "Ação pendente ou limite de 24 ações atingido.";
inline constexpr const char* kObserveFirstText = "Observa a página antes de agir.";
inline constexpr const char* kBadElementText = "Elemento inválido.";
inline constexpr const char* kBadTicketText = "Aprovação inválida ou já utilizada.";
inline constexpr const char* kRefusedText = "Ação recusada pelo utilizador. Não voltes a pedi-la.";
inline constexpr const char* kUnconfirmedText =
    "Não foi possível confirmar a execução. Observa antes de continuar.";

inline constexpr std::size_t kMaxSites = 8;
inline constexpr std::uint32_t kMaxActions = 24;
inline constexpr std::size_t kMaxValueBytes = 4000;

Result<std::string> work_start(WorkContext& ctx, std::string_view caller, const std::string& url,
                               const std::vector<std::string>& sites);
Status work_stop(WorkContext& ctx, std::string_view caller, const std::optional<std::string>& id);

// The ApprovalTicket, keys in sorted order.
Result<ordered_json> work_prepare(WorkContext& ctx, std::string_view caller, const std::string& id,
                                  std::string_view action, std::uint64_t target,
                                  const std::optional<std::string>& value);
// Spends the ticket; the caller holds the lock.
Result<PreparedAction> take_approval(WorkSession& session, std::uint64_t ticket, bool approve);
Result<ordered_json> work_decide(WorkContext& ctx, std::string_view caller, const std::string& id,
                                 std::uint64_t ticket, bool approve);

} // namespace vv::vornwork
