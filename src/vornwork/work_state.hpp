#pragma once
// The managed state of the task browser: one lock around the current session, of which there is at most one.

#include "core/poisonable.hpp"

#include <memory>

namespace vv::vornwork {

// The live task-browser session; its commands arrive with the task browser.
struct WorkSession;

struct WorkState {
    // No session at start.
    Poisonable<std::shared_ptr<WorkSession>> session;
};

} // namespace vv::vornwork
