/*
 * Loads, saves and clears one token that may sit in the credential store or in a legacy file, with
 * the store taking precedence. Loading and saving delete the file only when the store holds an
 * entry. A text must pass is_storable_token before it is returned or written.
 */
#include "token/session_token.hpp"

#include "token/legacy_token_file.hpp"

namespace vv::token {
namespace {

bool token_byte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::optional<std::string> storable(std::string_view text) {
    if (!is_storable_token(text)) {
        return std::nullopt;
    }
    return std::string(text);
}

} // namespace

bool is_storable_token(std::string_view token) {
    // Both bounds are inclusive: 20 and 256 bytes pass, 19 and 257 fail.
    if (token.size() < 20 || token.size() > 256) {
        return false;
    }
    for (unsigned char c : token) {
        if (!token_byte(c)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> load_token(TokenStore& store, const std::filesystem::path& legacy_path) {
    auto stored = store.get();
    if (!stored) {
        // The store is unavailable: answer the legacy token, change nothing.
        auto legacy = read_legacy(legacy_path);
        return legacy ? storable(*legacy) : std::nullopt;
    }
    // The outer result tells whether the store answered, the inner optional whether it has an
    // entry.
    if (!stored->has_value()) {
        auto legacy = read_legacy(legacy_path);
        if (!legacy || !is_storable_token(*legacy)) {
            return std::nullopt;
        }
        // The file goes only once the store holds its token; otherwise it stays for the next attempt.
        if (store.set(*legacy)) {
            (void)remove_file_ignoring_not_found(legacy_path);
        }
        // The token is returned even when the store refused it, so the caller can still use it.
        return legacy;
    }
    (void)remove_file_ignoring_not_found(legacy_path);
    // A stored text that fails the check gives no value; the legacy file is not consulted.
    return storable(trim_unicode_whitespace(**stored));
}

Status save_token(TokenStore& store, const std::filesystem::path& legacy_path, std::string_view token) {
    if (!is_storable_token(token)) {
        return error(std::string(kInvalidSessionText));
    }
    if (!store.set(token)) {
        return error(std::string(kKeyringWriteFailedText));
    }
    (void)remove_file_ignoring_not_found(legacy_path);
    return ok();
}

Status clear_token(TokenStore& store, const std::filesystem::path& legacy_path) {
    // The file's result is held back so that a failed deletion does not keep the entry from being
    // removed.
    Status file = remove_file_ignoring_not_found(legacy_path);
    if (Status entry = store.remove(); !entry) {
        return entry;
    }
    return file;
}

} // namespace vv::token
