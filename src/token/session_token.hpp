#pragma once
// The bodies of token_get, token_set and token_clear: the session token in the credential store, and the move
// of a legacy plain file's token into it.

#include "core/result.hpp"
#include "token/token_store.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vv::token {

inline constexpr std::string_view kInvalidSessionText = "Sessão inválida.";
inline constexpr std::string_view kKeyringWriteFailedText =
    "Não foi possível guardar a sessão no porta-chaves do sistema. Desbloqueia o porta-chaves (ou o Gestor "
    "de "
    "Credenciais no Windows) e tenta novamente.";

// 20 to 256 bytes, each an ASCII letter, a digit, "-" or "_".
bool is_storable_token(std::string_view token);

// The stored token, else the legacy file's (which is then moved into the store). A text that is not a
// storable token is never answered, and a legacy one is not moved: such a text would make every request fail.
std::optional<std::string> load_token(TokenStore& store, const std::filesystem::path& legacy_path);

Status save_token(TokenStore& store, const std::filesystem::path& legacy_path, std::string_view token);

// Deletes the legacy file, then the entry; an entry failure wins over a file failure.
Status clear_token(TokenStore& store, const std::filesystem::path& legacy_path);

} // namespace vv::token
