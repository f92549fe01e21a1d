#pragma once
// Where the session token lives between runs. The command bodies reach the credential store only through
// this, so they run against an in-memory store in tests.

#include "core/result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vv::token {

class TokenStore {
public:
    virtual ~TokenStore() = default;
    // The stored secret; no value when there is no entry; an error text when the store fails.
    virtual Result<std::optional<std::string>> get() = 0;
    virtual Status set(std::string_view secret) = 0;
    // Deleting a missing entry succeeds.
    virtual Status remove() = 0;
};

} // namespace vv::token
