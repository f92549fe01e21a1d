#pragma once
// The task host of the program: task windows on GTK 3 + WebKitGTK 4.1.

#include "framework/app_handle.hpp"
#include "vornwork/task_host.hpp"
#include "vornwork/work_state.hpp"

#include <memory>

namespace vv::vornwork {

// The state must outlive the host; both live as long as the application.
std::shared_ptr<TaskHost> make_gtk_task_host(fw::AppHandle app, WorkState& state);

} // namespace vv::vornwork
