/*
 * Keeps one shared object per type: a second of the same type is refused.
 */
#include "core/state_registry.hpp"

#include <gtest/gtest.h>

namespace {

struct First {
    int n = 1;
};
struct Second {
    int n = 2;
};

TEST(StateRegistry, OnePerTypeLookedUpByType) {
    vv::StateRegistry registry;
    registry.manage(std::make_shared<First>());
    registry.manage(std::make_shared<Second>());
    EXPECT_EQ(registry.get<First>().n, 1);
    EXPECT_EQ(registry.get<Second>().n, 2);
    EXPECT_THROW(registry.manage(std::make_shared<First>()), std::logic_error);
    // A missing type throws from get but is a null pointer from try_get, for callers that can do
    // without it.
    EXPECT_THROW(registry.get<int>(), std::logic_error);
    EXPECT_EQ(registry.try_get<double>(), nullptr);
}

} // namespace
