/*
 * A handoff passes one answer from the side that produces it to a receiver that waits for a
 * limited time. The tests cover an answer that is in time, a job that ends without one, and an
 * answer that comes too late and must stay with its producer. The last test races the two sides
 * over many rounds to show that no answer is lost or delivered twice.
 */
#include "framework/reply_handoff.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vv::fw::ReplyHandoff;

// What happened before the receiver waited, and what it then gets.
struct Case {
    const char* name;
    bool offered;
    bool job_done;
    std::optional<std::string> expected;
};

TEST(ReplyHandoff, TheReceiverGetsAnAnswerOfferedInTimeAndNothingOnceTheJobEndedWithout) {
    const std::vector<Case> cases = {
        {"offered", true, false, "{\"ok\":true,\"value\":1}"},
        {"offered, then the job ended", true, true, "{\"ok\":true,\"value\":1}"},
        {"the job ended unanswered (a task answers later)", false, true, std::nullopt},
        {"nothing yet", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        ReplyHandoff handoff;
        std::string envelope = "{\"ok\":true,\"value\":1}";
        if (c.offered) {
            EXPECT_TRUE(handoff.offer(envelope)) << c.name;
        }
        if (c.job_done) {
            handoff.job_done();
        }
        const auto started = std::chrono::steady_clock::now();
        // A budget this long would show: the receiver never waits once it knows the answer or its absence.
        const auto got = handoff.wait(c.offered || c.job_done ? 10s : 1ms);
        // A wait that used its whole 10 s budget would break this limit of 1 s, so it shows that a
        // known outcome ends the wait early. The case with nothing known has a budget of only 1
        // ms.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(ReplyHandoff, AnAnswerAfterTheWaitIsRefusedAndLeftWithTheCaller) {
    for (const bool job_done : {false, true}) {
        ReplyHandoff handoff;
        if (job_done) {
            handoff.job_done();
        }
        // A zero budget ends the wait at once, and from then on the handoff accepts no answer,
        // whether or not the job had ended.
        EXPECT_EQ(handoff.wait(0us), std::nullopt);
        std::string envelope = "{\"ok\":false,\"error\":\"tarde\"}";
        EXPECT_FALSE(handoff.offer(envelope));
        EXPECT_EQ(envelope, "{\"ok\":false,\"error\":\"tarde\"}") << "the caller still delivers it";
    }
}

// Answers from another thread racing the end of the wait: each reaches the page exactly once, either through
// the receiver or left with the answering side.
TEST(ReplyHandoff, EveryAnswerGoesExactlyOneWayUnderRaces) {
    int through_receiver = 0;
    int left_with_caller = 0;
    constexpr int kRounds = 3000;
    for (int i = 0; i < kRounds; ++i) {
        ReplyHandoff handoff;
        std::atomic<bool> kept{false};
        std::thread answering([&, i] {
            // The answering side spins 0 to 300 times and the receiver waits 0 to 2 microseconds.
            // As 7 and 3 share no factor, all 21 pairings come up, each at least 142 times in 3000
            // rounds.
            for (int spin = 0; spin < (i % 7) * 50; ++spin) {
                // This fence restrains only the compiler, which keeps the loop from being removed
                // without adding a processor fence.
                std::atomic_signal_fence(std::memory_order_seq_cst);
            }
            std::string envelope = "{\"ok\":true,\"value\":" + std::to_string(i) + "}";
            if (!handoff.offer(envelope)) {
                // Set only if the refused envelope is still whole, so a refusal that had emptied
                // the string would show as a lost answer.
                kept = envelope == "{\"ok\":true,\"value\":" + std::to_string(i) + "}";
            }
            // Comes after the offer, because a job that ends first tells the receiver that no
            // answer will come.
            handoff.job_done();
        });
        const auto got = handoff.wait(std::chrono::microseconds(i % 3));
        // The join must come before kept is read; a receiver that timed out could otherwise look
        // before the offer has returned.
        answering.join();
        if (got) {
            EXPECT_EQ(*got, "{\"ok\":true,\"value\":" + std::to_string(i) + "}");
            EXPECT_FALSE(kept.load());
            ++through_receiver;
        } else {
            EXPECT_TRUE(kept.load()) << "round " << i << " lost its answer";
            ++left_with_caller;
        }
    }
    EXPECT_EQ(through_receiver + left_with_caller, kRounds);
}

} // namespace
