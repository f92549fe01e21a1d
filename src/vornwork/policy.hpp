#pragma once
// The task browser's address policy: which addresses are public HTTPS sites, their origins, and which clicks
// and "back" moves may be proposed at all. Pure functions; the session lock is the caller's business.

#include "core/json.hpp"
#include "core/result.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vv::vornwork {

inline constexpr const char* kInvalidUrlText = "URL inválido.";
inline constexpr const char* kNoDomainText = "Falta o domínio.";
inline constexpr const char* kNotPublicHttpsText =
    "Usa um site público HTTPS, sem credenciais ou portas alternativas.";
inline constexpr const char* kPaymentPageText =
    "Esta página tem um formulário de pagamento. O VornWork não clica nem paga aqui; termina tu esse passo.";
inline constexpr const char* kSensitiveFormText = "Conclui este formulário sensível manualmente no browser.";
inline constexpr const char* kOutsideSitesText = "Este destino está fora dos sites autorizados.";
inline constexpr const char* kBackOtherSiteText =
    "Só posso voltar dentro do mesmo site. Usa um link da página.";

// The origin ("https://" and the host as parsed, a trailing dot kept, never a port) of an allowed address.
Result<std::string> check_url(std::string_view text);

// The origins of the entries in order, duplicates kept; the first error otherwise.
Result<std::vector<std::string>> check_sites(const std::vector<std::string>& sites);

// The error of check_url unchanged, else whether the origin is one of the sites, byte for byte.
Result<bool> origin_allowed(const Result<std::string>& origin, const std::vector<std::string>& sites);

// Whether an action on the element of an observation may be proposed; only clicks are judged.
Status check_action(const json& observation, const json& element, const std::vector<std::string>& sites,
                    std::string_view action);

// Whether "back" may start from this history.
Status check_back(const std::vector<std::string>& history);

} // namespace vv::vornwork
