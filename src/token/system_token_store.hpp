#pragma once
// The session token in the Secret Service (libsecret): service "ai.kelvadore.chat", user "device-token", in
// the default collection. Every operation opens the entry afresh; nothing is cached. No GTK here.

#include "token/token_store.hpp"

namespace vv::token {

class SystemTokenStore final : public TokenStore {
public:
    Result<std::optional<std::string>> get() override;
    Status set(std::string_view secret) override;
    Status remove() override;
};

} // namespace vv::token
