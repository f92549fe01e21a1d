/*
 * Ties the instance socket to the application's life. setup() and reclaim() both go through
 * acquire(), which either keeps a listener or, after a hand-over, ends the process. release()
 * gives the socket up before a restart. Later starts arrive on the listener thread and reach the
 * callback through the main thread.
 */
#include "framework/single_instance_service.hpp"

#include "framework/app_handle.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vv::fw {

SingleInstanceService::SingleInstanceService(Callback callback, std::function<void()> end_process)
    : m_callback(std::move(callback)), m_end_process(std::move(end_process)) {
    if (!m_end_process) {
        m_end_process = [] {
            std::fflush(nullptr);
            std::exit(0);
        };
    }
}

Status SingleInstanceService::setup(const AppHandle& app, PluginCommands&) {
    return acquire(app);
}

Status SingleInstanceService::acquire(const AppHandle& app) {
    auto path = instance_socket_path(app.context().identifier);
    if (!path) {
        return std::move(path).take_error();
    }
    std::error_code ec;
    // With the error code, a working directory that no longer exists gives an empty cwd instead of
    // an exception.
    HandOver mine{app.arguments(), std::filesystem::current_path(ec).string()};
    // Holds copies of the app handle and the callback, so the listener thread never reaches into
    // this service.
    auto receiver = [app, callback = m_callback](HandOver hand_over) {
        (void)app.post_to_main([app, callback, hand_over = std::move(hand_over)]() mutable {
            callback(app, std::move(hand_over.argv), std::move(hand_over.cwd));
        });
    };
    auto outcome = acquire_instance(*path, mine, std::move(receiver));
    if (!outcome) {
        return std::move(outcome).take_error();
    }
    if (outcome->handed_over) {
        // The default does not return; a replacement that does leaves the service without a
        // listener.
        m_end_process();
        return ok();
    }
    m_listener = std::move(outcome->listener);
    return ok();
}

void SingleInstanceService::release() {
    if (m_listener) {
        m_listener->release();
    }
}

// Without this a process whose restart failed would run on unseen by later starts, which would each become a
// second instance.
void SingleInstanceService::reclaim(const AppHandle& app) {
    // An old listener must go first, or acquire() could connect to this process's own socket and
    // hand over to itself.
    m_listener.reset();
    if (auto acquired = acquire(app); !acquired) {
        std::fprintf(stderr, "single instance lost after a failed restart: %s\n", acquired.error().c_str());
    }
}

} // namespace vv::fw
