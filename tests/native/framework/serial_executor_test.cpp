/*
 * These tests run jobs on a serial executor and check order, the absence of overlap, what happens
 * to queued work at a stop, and the idle state. Promises hold a job at a known point or report
 * that it finished, so most steps do not depend on timing. Where results sit in plain containers,
 * the executor lives in an inner block and they are read after it has gone. The last test puts a
 * call router behind the executor, as a chain from message text to command handler.
 */
#include "fake_host.hpp"
#include "framework/call_router.hpp"
#include "framework/serial_executor.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(SerialExecutor, RunsJobsOneAtATimeInArrivalOrderOffTheCallersThread) {
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    // Declared outside the block, like the counters, so that the jobs' references stay valid for
    // as long as the executor exists.
    std::promise<void> last;
    {
        vv::fw::SerialExecutor executor("test-delivery");
        const auto caller = std::this_thread::get_id();
        std::atomic<bool> on_caller{false};
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(executor.push([&, i] {
                // The count goes up on entry and down at the end, so a value above 1 means that
                // two jobs were inside at once.
                if (++running > 1) {
                    overlapped = true;
                }
                if (std::this_thread::get_id() == caller) {
                    on_caller = true;
                }
                order.push_back(i);
                // Jobs 0, 50, 100 and 150 are slow, which gives later ones the chance to overtake
                // or overlap if the executor allowed it.
                if (i % 50 == 0) {
                    std::this_thread::sleep_for(2ms); // a slow in-place command
                }
                --running;
                if (i == 199) {
                    last.set_value();
                }
            }));
        }
        // The last job fulfils the promise, so waiting for it also waits for the 199 before it;
        // the limit keeps a stuck executor from hanging the test.
        ASSERT_EQ(last.get_future().wait_for(10s), std::future_status::ready);
        EXPECT_FALSE(on_caller.load());
    }
    EXPECT_FALSE(overlapped.load());
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[i], i);
    }
}

TEST(SerialExecutor, QueuedCallsStillGetAnAnswerWhenItStops) {
    std::vector<std::string> answers;
    std::mutex answers_mutex;
    std::promise<void> release;
    // A shared future can be copied into the job, which then keeps its own handle to wait on.
    auto released = release.get_future().share();
    std::promise<void> started;
    std::thread releaser;
    {
        vv::fw::SerialExecutor executor("test-delivery");
        executor.push([&, released] {
            started.set_value();
            released.wait();
        });
        // Once the first job has begun and is blocked, the next three must queue behind it.
        started.get_future().wait();
        for (int i = 0; i < 3; ++i) {
            auto responder = std::make_shared<vv::fw::Responder>([&](std::string e) {
                std::lock_guard<std::mutex> lock(answers_mutex);
                answers.push_back(std::move(e));
            });
            // After this iteration only the queued job holds the responder. If the job is dropped
            // unrun, the responder is destroyed with it, and the answer has to come from that.
            executor.push([responder] { responder->resolve(vv::json(1)); });
        }
        // The release comes from another thread because this one goes on to destroy the executor
        // while the first job is still held.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(20ms);
            release.set_value();
        });
    }
    releaser.join();
    // Either run before the stop or dropped: never silent.
    EXPECT_EQ(answers.size(), 3u);
}

// Idle means a job pushed now starts at once: nothing runs and nothing waits in front of it.
TEST(SerialExecutor, IsIdleOnlyWhenNothingRunsOrWaits) {
    vv::fw::SerialExecutor executor("test-delivery");
    EXPECT_TRUE(executor.idle());
    std::promise<void> release;
    auto released = release.get_future().share();
    std::promise<void> started;
    std::promise<void> finished;
    executor.push([&, released] {
        started.set_value();
        released.wait();
    });
    started.get_future().wait();
    EXPECT_FALSE(executor.idle()) << "a job runs";
    executor.push([&] { finished.set_value(); });
    release.set_value();
    ASSERT_EQ(finished.get_future().wait_for(10s), std::future_status::ready);
    bool idle = false;
    // The promise is fulfilled inside the job, so the executor may still count it as running for a
    // moment. Polling up to 1000 times at 1 ms allows for that gap.
    for (int i = 0; i < 1000 && !(idle = executor.idle()); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(idle) << "both jobs have run";
}

// Calls reach the command handler in the order the page sent them, one at a time.
TEST(SerialExecutor, DeliversRoutedCallsInOrder) {
    vv::testing::FakeApp fake;
    std::vector<int> seen;
    vv::fw::CallRouter router(fake.app, [&](vv::fw::CommandRequest& request) {
        // No lock guards this vector, as the handler runs only on the executor's thread and the
        // test reads it after the executor is gone.
        seen.push_back(std::get<vv::json>(request.args).at("n").get<int>());
        request.responder.resolve(vv::json(nullptr));
        return true;
    });
    std::atomic<int> answered{0};
    {
        vv::fw::SerialExecutor executor("test-delivery");
        for (int n = 0; n < 100; ++n) {
            // The key in the text equals the last member of the IncomingCall below, and n carries
            // the position that the handler records.
            const std::string text =
                R"({"key":"k","kind":"invoke","cmd":"seq","args":{"n":)" + std::to_string(n) + "}}";
            auto responder = std::make_shared<vv::fw::Responder>([&](std::string) { ++answered; });
            executor.push([&router, text, responder] {
                // The responder is moved out, so each job needs its own and may run only once.
                router.route(vv::fw::IncomingCall{text, "main", true, "k"}, std::move(*responder));
            });
        }
        // Waits at most 500 times 5 ms, about 2.5 s, for all answers, so that the executor is not
        // stopped with calls still queued.
        for (int i = 0; i < 500 && answered < 100; ++i) {
            std::this_thread::sleep_for(5ms);
        }
    }
    ASSERT_EQ(seen.size(), 100u);
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(seen[n], n);
    }
}

} // namespace
