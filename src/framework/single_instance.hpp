#pragma once
// One instance per user: the first start listens on a Unix socket in a private folder; a later start hands
// its arguments and working directory to it and ends. Peers are checked to be this user (SO_PEERCRED). The
// hand-over carries deep links with one-time sign-in codes, so nothing of it is ever logged. No GTK here.

#include "core/result.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vv::fw {

struct HandOver {
    std::vector<std::string> argv; // program path first
    std::string cwd;
};

inline constexpr std::size_t kMaxHandOverBytes = 1 << 20;

// A 4-byte big-endian length, then the JSON {"argv": [...], "cwd": "..."}.
std::string encode_hand_over(const HandOver& hand_over);
// The JSON part; none unless it is exactly that shape.
std::optional<HandOver> decode_hand_over(std::string_view json_text);

// Creates `dir` with mode 0700, or accepts an existing one only if it is a real folder (not a link) owned by
// this user and closed to everyone else.
Status ensure_private_dir(const std::filesystem::path& dir);

// $XDG_RUNTIME_DIR/<identifier>/instance.sock, else /tmp/<identifier>-<uid>/instance.sock; the folder is made
// private first.
Result<std::filesystem::path> instance_socket_path(const std::string& identifier);

// The first instance's end: a thread that accepts hand-overs until release().
class InstanceListener {
public:
    // Runs on the listener thread, once per accepted hand-over.
    using Receiver = std::function<void(HandOver hand_over)>;

    InstanceListener(int listen_fd, std::filesystem::path socket_path, Receiver receiver);
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;
    ~InstanceListener();

    // Stops listening and removes the socket, so that a new process can become the instance (restart).
    void release();

private:
    void loop();
    void serve(int client_fd);

    int m_listen_fd;
    int m_wake[2] = {-1, -1};
    std::filesystem::path m_socket_path;
    Receiver m_receiver;
    std::thread m_thread;
    bool m_released = false;
};

struct InstanceOutcome {
    // Another instance took the hand-over; this process should end.
    bool handed_over = false;
    // Set when this process became the instance.
    std::unique_ptr<InstanceListener> listener;
};

// Hands `mine` to the instance listening at `socket_path`, or becomes that instance. A socket left behind by
// a dead instance is replaced.
Result<InstanceOutcome> acquire_instance(const std::filesystem::path& socket_path, const HandOver& mine,
                                         InstanceListener::Receiver receiver,
                                         std::chrono::milliseconds answer_timeout = std::chrono::seconds(5));

} // namespace vv::fw
