/*
 * Each override counts its call under the mutex before it looks at a failure switch, so a refused
 * call still shows in gets, sets or removes, and a refused write or delete leaves entry as it was.
 * Tests seed entry and the switches directly, without the lock, and read the counters after the
 * call.
 */
#pragma once
// An in-memory TokenStore with switchable failures, for the token bodies' tests.

#include "token/token_store.hpp"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace vv::testing {

class FakeTokenStore final : public token::TokenStore {
public:
    Result<std::optional<std::string>> get() override {
        std::lock_guard lock(m_mutex);
        ++gets;
        // Tested before fail_get, so with both switches on get throws instead of returning an
        // error.
        if (throw_on_get)
            throw std::runtime_error("store exploded");
        if (fail_get)
            return error("store unavailable on get");
        return entry;
    }
    Status set(std::string_view secret) override {
        std::lock_guard lock(m_mutex);
        ++sets;
        if (fail_set)
            return error("store refused the write");
        entry = std::string(secret);
        return ok();
    }
    Status remove() override {
        std::lock_guard lock(m_mutex);
        ++removes;
        if (fail_remove)
            return error("store refused the delete");
        entry.reset();
        return ok();
    }

    // Back to an empty, working store.
    void reset() {
        std::lock_guard lock(m_mutex);
        entry.reset();
        fail_get = fail_set = fail_remove = throw_on_get = false;
        gets = sets = removes = 0;
    }

    std::optional<std::string> entry;
    bool fail_get = false, fail_set = false, fail_remove = false, throw_on_get = false;
    int gets = 0, sets = 0, removes = 0;

private:
    std::mutex m_mutex;
};

} // namespace vv::testing
