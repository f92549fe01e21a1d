/*
 * Checks that a pool grows when its threads are blocked, hands exceptions to the waiting caller,
 * and lets idle threads go. Its destructor must finish the work already given to it.
 */
#include "core/task_pool.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

TEST(TaskPool, BlockedTasksNeverStarveANewOne) {
    vv::TaskPool pool;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<int> started{0};
    for (int i = 0; i < 16; ++i) {
        pool.spawn([&, released] {
            ++started;
            released.wait();
        });
    }
    // A seventeenth task still runs while sixteen are blocked.
    auto answer = pool.spawn_blocking([] { return 42; });
    // The time limit turns a starved task into a failure instead of a hang.
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(answer.get(), 42);
    release.set_value();
}

TEST(TaskPool, SpawnBlockingCarriesTheException) {
    vv::TaskPool pool;
    auto failing = pool.spawn_blocking([]() -> int { throw std::runtime_error("keyring gone"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(TaskPool, IdleThreadsEndAndTheDestructorDrains) {
    std::atomic<int> done{0};
    {
        vv::TaskPool pool(20ms);
        for (int i = 0; i < 8; ++i) {
            pool.spawn([&] { ++done; });
        }
        auto last = pool.spawn_blocking([] { return true; });
        last.get();
        // Waits at most about a second (100 times 10 ms) for threads with a 20 ms idle limit.
        for (int i = 0; i < 100 && pool.thread_count() > 0; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(pool.thread_count(), 0u);
        // No thread is left, so this task needs a new one, and the block's end must wait for it: 8
        // + 1 = 9.
        pool.spawn([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 9);
}

} // namespace
