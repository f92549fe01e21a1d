/*
 * Maps a command name to its runner and to the place it runs, through a table fixed at compile
 * time. The entries are sorted by name length, and kBuckets records for each length where its run
 * of entries starts and how many there are. find_command goes straight to the run for the name's
 * length and compares only those names. The static_asserts stop the build when an edit to the
 * table breaks what the lookup relies on.
 */
#include "lib/commands/command_table.hpp"

#include "lib/commands/code_commands.hpp"
#include "lib/commands/token_commands.hpp"
#include "lib/commands/work_commands.hpp"

#include <array>
#include <cstddef>

namespace vv::commands {
namespace {

// The window's chrome follows the theme by itself here; the page calls this after every theme change.
Reply run_sync_window_chrome(CommandCall&) {
    // JSON null resolves the call as a success with no value, so the page's call does not fail.
    return ordered_json(nullptr);
}

// Grouped by name length, in the order names of one length are compared.
constexpr CommandEntry kCommands[] = {
    {"work_stop", Runs::task, &run_work_stop},
    {"token_get", Runs::task, &run_token_get},
    {"token_set", Runs::task, &run_token_set},
    {"work_start", Runs::task, &run_work_start},
    {"work_decide", Runs::task, &run_work_decide},
    {"token_clear", Runs::task, &run_token_clear},
    {"work_observe", Runs::task, &run_work_observe},
    {"work_prepare", Runs::task, &run_work_prepare},
    {"work_navigate", Runs::task, &run_work_navigate},
    {"code_list_dir", Runs::in_place, &run_code_list_dir},
    {"code_read_file", Runs::in_place, &run_code_read_file},
    {"code_write_file", Runs::in_place, &run_code_write_file},
    {"code_run_command", Runs::task, &run_code_run_command},
    {"code_environment", Runs::in_place, &run_code_environment},
    {"code_pick_project", Runs::task, &run_code_pick_project},
    {"sync_window_chrome", Runs::in_place, &run_sync_window_chrome},
    {"code_computer_info", Runs::in_place, &run_code_computer_info},
    {"code_forget_project", Runs::in_place, &run_code_forget_project},
    {"code_cancel_command", Runs::in_place, &run_code_cancel_command},
    {"code_project_approved", Runs::in_place, &run_code_project_approved},
};

// One run of neighbouring entries in kCommands. A count of 0 means no command has that length, and
// `first` then carries no meaning.
struct Bucket {
    std::size_t first = 0;
    std::size_t count = 0;
};

// The length of "code_project_approved". A longer command needs a larger value here; without it
// make_buckets would index past its array, which fails the build because it runs at compile time.
constexpr std::size_t kLongestName = 21;

// Length 9 covers work_stop, token_get and token_set, so its bucket is first 0, count 3; length 10
// has only work_start, so first 3, count 1.
constexpr std::array<Bucket, kLongestName + 1> make_buckets() {
    std::array<Bucket, kLongestName + 1> buckets{};
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        auto& bucket = buckets[kCommands[i].name.size()];
        if (bucket.count == 0) {
            bucket.first = i;
        }
        ++bucket.count;
    }
    return buckets;
}

constexpr auto kBuckets = make_buckets();

// A bucket stores only a start and a count, so names of one length must be adjacent. An entry out
// of place would make a bucket cover the wrong names and hide the right one.
constexpr bool grouped_by_length() {
    for (std::size_t i = 1; i < std::size(kCommands); ++i) {
        if (kCommands[i].name.size() < kCommands[i - 1].name.size())
            return false;
    }
    return true;
}

constexpr bool at_most_three_per_length() {
    for (const auto& bucket : kBuckets) {
        if (bucket.count > 3)
            return false;
    }
    return true;
}

// Adding or removing a command means changing this count as well.
static_assert(std::size(kCommands) == 20);
static_assert(grouped_by_length());
static_assert(at_most_three_per_length());
static_assert(kBuckets[20].count == 0 && kBuckets[8].count == 0);

} // namespace

const CommandEntry* find_command(std::string_view name) {
    // kBuckets has 22 slots, for lengths 0 to 21, so a name of 22 characters or more is refused
    // before it can index past the end.
    if (name.size() >= kBuckets.size()) {
        return nullptr;
    }
    const Bucket& bucket = kBuckets[name.size()];
    for (std::size_t i = bucket.first; i < bucket.first + bucket.count; ++i) {
        if (kCommands[i].name == name) {
            // Points into a constant table that lasts as long as the program, so a pool task may
            // keep it after the caller returns.
            return &kCommands[i];
        }
    }
    return nullptr;
}

} // namespace vv::commands
