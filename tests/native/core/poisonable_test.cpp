/*
 * Shows when a lock turns poisoned: when an exception begins while its guard is held, not merely
 * when one is in flight. After that lock() gives nothing, and only the path that ignores poison
 * reaches the data.
 */
#include "core/poisonable.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

TEST(Poisonable, GuardLeftByExceptionPoisonsTheLock) {
    vv::Poisonable<std::vector<int>> state;
    {
        auto guard = state.lock();
        ASSERT_TRUE(guard);
        (*guard)->push_back(1);
    }
    EXPECT_FALSE(state.poisoned());

    try {
        auto guard = state.lock();
        (*guard)->push_back(2);
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(state.poisoned());
    EXPECT_FALSE(state.lock().has_value());

    // The ignore-poison path still reaches the data.
    auto guard = state.lock_ignoring_poison();
    // Poisoning undoes nothing: the 2 pushed before the throw is still there.
    EXPECT_EQ(guard->size(), 2u);
}

TEST(Poisonable, GuardCreatedDuringUnwindingAndReleasedNormallyDoesNotPoison) {
    vv::Poisonable<int> state;
    struct Cleanup {
        vv::Poisonable<int>& s;
        // Runs while "x" unwinds, so the exception is already in flight when the guard is taken
        // and must not count against it.
        ~Cleanup() {
            auto g = s.lock();
            if (g) {
                **g = 7;
            }
        }
    };
    try {
        Cleanup c{state};
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(state.poisoned());
    EXPECT_EQ(**state.lock(), 7);
}

} // namespace
