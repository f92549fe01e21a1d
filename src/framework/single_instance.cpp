/*
 * Decides whether this process becomes the running instance or passes its arguments to the one
 * that already is. acquire_instance() first tries to connect; if nobody answers at the socket it
 * binds and listens there itself, and an InstanceListener then serves later starts on its own
 * thread. Both ends check the peer's user before any payload moves. The exchange is one framed
 * message one way and one byte back, sent only after the receiver has run.
 */
#include "framework/single_instance.hpp"

#include "core/json.hpp"
#include "core/unique_fd.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vv::fw {
namespace {

// Sent by serve() and compared in try_hand_over(). A changed value breaks the hand-over between a
// running older build and a newly started one.
constexpr char kAck = 0x06;
constexpr auto kReadTimeout = std::chrono::seconds(2);

// Reads errno, so call it straight after the call that failed.
std::string errno_text(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

Result<sockaddr_un> socket_address(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The terminating NUL must fit too: with Linux's 108-byte sun_path the longest path is 107
    // bytes.
    if (text.size() >= sizeof(addr.sun_path)) {
        return error("instance socket path too long: " + text);
    }
    std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
    return addr;
}

// A failed query counts as a foreign user.
bool peer_is_this_user(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// Waits until fd is readable or the deadline passes.
bool wait_readable(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out anew in each round, so a poll interrupted by a signal does not extend the
        // wait. Less than a millisecond left rounds down to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        // A hang-up or a socket error ends the wait as well; the recv that follows reports it.
        if (n > 0) {
            return true;
        }
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

// One deadline covers all the pieces, so a peer that sends byte by byte gains no extra time. A
// close before `size` bytes is a failure; a size of 0 succeeds at once.
bool read_exact(int fd, char* out, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    std::size_t got = 0;
    while (got < size) {
        if (!wait_readable(fd, deadline)) {
            return false;
        }
        const ssize_t n = ::recv(fd, out + got, size - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a peer that has gone into an EPIPE error instead of a SIGPIPE that
        // would end the process. A send may take only part: of 10 bytes with 4 sent, the next
        // round sends the other 6.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// nobody: there is no socket file. stale: the file is there but the connection is refused.
enum class Connect { handed_over, nobody, stale };

Result<Connect> try_hand_over(const sockaddr_un& addr, const HandOver& mine,
                              std::chrono::milliseconds timeout) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        return error(errno_text("instance socket"));
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (errno == ENOENT) {
            return Connect::nobody;
        }
        if (errno == ECONNREFUSED) {
            return Connect::stale;
        }
        return error(errno_text("instance connect"));
    }
    // Comes before the write, so another user's process never gets the arguments.
    if (!peer_is_this_user(fd.get())) {
        return error("the running instance belongs to another user");
    }
    if (!write_all(fd.get(), encode_hand_over(mine))) {
        return error(errno_text("instance hand-over"));
    }
    char ack = 0;
    // Without the acknowledgement this is an error, not a hand-over: the caller would otherwise
    // end although its arguments may be lost.
    if (!read_exact(fd.get(), &ack, 1, std::chrono::steady_clock::now() + timeout) || ack != kAck) {
        return error("the running instance did not answer");
    }
    return Connect::handed_over;
}

// Removes a socket left behind by a dead instance, and nothing else.
Status remove_stale_socket(const std::filesystem::path& path) {
    // lstat judges a symbolic link itself, not its target, so a link is refused below. A file that
    // is already gone is fine: another start may have removed it first.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT ? ok() : error(errno_text("instance socket"));
    }
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
        return error("not an instance socket: " + path.string());
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return error(errno_text("instance socket"));
    }
    return ok();
}

} // namespace

std::string encode_hand_over(const HandOver& hand_over) {
    const std::string body = dump_json(json{{"argv", hand_over.argv}, {"cwd", hand_over.cwd}});
    // The high byte goes first: a body of 300 bytes gets the prefix 00 00 01 2C.
    const auto n = static_cast<std::uint32_t>(body.size());
    std::string framed;
    framed.push_back(static_cast<char>((n >> 24) & 0xFF));
    framed.push_back(static_cast<char>((n >> 16) & 0xFF));
    framed.push_back(static_cast<char>((n >> 8) & 0xFF));
    framed.push_back(static_cast<char>(n & 0xFF));
    return framed + body;
}

std::optional<HandOver> decode_hand_over(std::string_view json_text) {
    // With exceptions off, malformed text gives a discarded value, which is no object and so fails
    // the first test.
    const json message = json::parse(json_text, nullptr, false);
    if (!message.is_object() || !message.contains("argv") || !message.contains("cwd") ||
        !message["argv"].is_array() || !message["cwd"].is_string()) {
        return std::nullopt;
    }
    HandOver hand_over;
    for (const auto& arg : message["argv"]) {
        // One argument that is not a string rejects the whole message; skipping it would shift the
        // ones behind it.
        if (!arg.is_string()) {
            return std::nullopt;
        }
        hand_over.argv.push_back(arg.get<std::string>());
    }
    hand_over.cwd = message["cwd"].get<std::string>();
    return hand_over;
}

Status ensure_private_dir(const std::filesystem::path& dir) {
    // Creating first and looking only on EEXIST leaves no gap between a check and the creation.
    if (::mkdir(dir.c_str(), 0700) == 0) {
        return ok();
    }
    if (errno != EEXIST) {
        return error(errno_text(("instance folder " + dir.string()).c_str()));
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        return error(errno_text(("instance folder " + dir.string()).c_str()));
    }
    // 077 covers the group and other bits: mode 0700 passes, 0750 leaves 050 and is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        return error("instance folder " + dir.string() + " is not a private folder of this user");
    }
    return ok();
}

Result<std::filesystem::path> instance_socket_path(const std::string& identifier) {
    namespace fs = std::filesystem;
    fs::path dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && fs::path(runtime).is_absolute()) {
        dir = fs::path(runtime) / identifier;
    } else {
        // /tmp is shared by all users, so the folder name carries the user id: "app" for user 1000
        // gives /tmp/app-1000.
        dir = fs::path("/tmp") / (identifier + "-" + std::to_string(::geteuid()));
    }
    if (auto made = ensure_private_dir(dir); !made) {
        return std::move(made).take_error();
    }
    return dir / "instance.sock";
}

// Takes over listen_fd, which must already be listening. The thread starts last because loop()
// reads the wake pipe.
InstanceListener::InstanceListener(int listen_fd, std::filesystem::path socket_path, Receiver receiver)
    : m_listen_fd(listen_fd), m_socket_path(std::move(socket_path)), m_receiver(std::move(receiver)) {
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_wake[0] = m_wake[1] = -1;
    }
    m_thread = std::thread([this] { loop(); });
}

InstanceListener::~InstanceListener() {
    release();
}

// Not to be called from the receiver: that runs on the listener thread, which cannot join itself.
// A hand-over in progress is finished first.
void InstanceListener::release() {
    if (m_released) {
        return;
    }
    // Makes the destructor do nothing after an explicit release; a second unlink could remove the
    // socket a new process has bound since.
    m_released = true;
    if (m_wake[1] >= 0) {
        const char stop = 1;
        (void)!::write(m_wake[1], &stop, 1);
    } else {
        ::shutdown(m_listen_fd, SHUT_RDWR);
    }
    // The join comes before the descriptors are closed, as loop() still polls them until it ends.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    ::close(m_listen_fd);
    ::unlink(m_socket_path.c_str());
    for (int& fd : m_wake) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void InstanceListener::loop() {
    pthread_setname_np(pthread_self(), "vv-instance");
    for (;;) {
        pollfd fds[2] = {{m_listen_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Without a pipe only the first entry is polled; the second keeps its zero revents, so the
        // test below holds.
        const int n = ::poll(fds, m_wake[0] >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Tested before accepting, so a stop wins over a client that is waiting.
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const int client = ::accept4(m_listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // One client at a time; the read deadline in serve() keeps a silent one from
                // blocking the rest for long.
                serve(client);
                ::close(client);
            }
        }
    }
}

void InstanceListener::serve(int client_fd) {
    if (!peer_is_this_user(client_fd)) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kReadTimeout;
    unsigned char head[4];
    if (!read_exact(client_fd, reinterpret_cast<char*>(head), 4, deadline)) {
        return;
    }
    // Unsigned bytes keep values from 0x80 up from being sign-extended. 00 00 01 2C gives 256 + 44
    // = 300.
    const std::size_t size = (std::size_t(head[0]) << 24) | (std::size_t(head[1]) << 16) |
                             (std::size_t(head[2]) << 8) | std::size_t(head[3]);
    // Refused before the buffer is allocated, as the length is whatever the peer claims.
    if (size > kMaxHandOverBytes) {
        return;
    }
    std::string body(size, '\0');
    if (!read_exact(client_fd, body.data(), size, deadline)) {
        return;
    }
    auto hand_over = decode_hand_over(body);
    if (!hand_over) {
        return;
    }
    // Runs before the acknowledgement, since the other process ends once it has that byte.
    m_receiver(std::move(*hand_over));
    write_all(client_fd, std::string_view(&kAck, 1));
}

Result<InstanceOutcome> acquire_instance(const std::filesystem::path& socket_path, const HandOver& mine,
                                         InstanceListener::Receiver receiver,
                                         std::chrono::milliseconds answer_timeout) {
    auto addr = socket_address(socket_path);
    if (!addr) {
        return std::move(addr).take_error();
    }
    // Two first starts at once: the one that loses the bind hands over to the winner.
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto connected = try_hand_over(*addr, mine, answer_timeout);
        if (!connected) {
            return std::move(connected).take_error();
        }
        if (*connected == Connect::handed_over) {
            InstanceOutcome outcome;
            outcome.handed_over = true;
            return outcome;
        }
        // After the removal this same round goes on to bind.
        if (*connected == Connect::stale) {
            if (auto removed = remove_stale_socket(socket_path); !removed) {
                return std::move(removed).take_error();
            }
        }
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd) {
            return error(errno_text("instance socket"));
        }
        if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof(*addr)) != 0) {
            // Another start bound the path since the connect above; the next round tries to hand
            // over to it.
            if (errno == EADDRINUSE) {
                continue;
            }
            return error(errno_text("instance bind"));
        }
        if (::listen(fd.get(), 8) != 0) {
            return error(errno_text("instance listen"));
        }
        InstanceOutcome outcome;
        // The listener owns the descriptor from here on and closes it in release().
        outcome.listener = std::make_unique<InstanceListener>(fd.release(), socket_path, std::move(receiver));
        return outcome;
    }
    return error("could not become or reach the running instance");
}

} // namespace vv::fw
