/*
 * Serves canned HTTP answers on a loopback port. The constructor opens the listener and starts a
 * thread that accepts connections, and each connection is handled on a detached thread of its own.
 * Handlers read the request's head, record it and look up the answer by path; a mutex guards the
 * answers and the recorded requests, which the test's thread uses too. The stop flag and the count
 * of active handlers let the destructor wait until no thread uses the object.
 */
#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vv::testing {

LoopbackServer::LoopbackServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one; getsockname below reads it back for
    // url().
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, when the listener and the port are set.
    m_thread = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    // Detached threads cannot be joined, so the count tells when the last handler is done. The
    // accepting thread has ended by now, so the count can only fall.
    while (m_active > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(m_listener);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::answer(const std::string& path, CannedAnswer answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = std::move(answer);
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackServer::serve() {
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        // Wakes every 100 ms at the latest to look at the stop flag again.
        if (::poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // One at a time is enough for these tests; a hanging answer gets its own thread.
        ++m_active;
        // The handler is counted before its thread starts; counting inside the thread would let
        // the destructor see zero too early.
        std::thread([this, client] {
            handle(client);
            --m_active;
        }).detach();
    }
}

void LoopbackServer::handle(int client) {
    std::string head;
    char buffer[4096];
    // The head may arrive in several pieces, so reading goes on until the blank line that ends it.
    // A client that closes earlier is not recorded.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(client);
            return;
        }
        head.append(buffer, std::size_t(n));
    }
    head = head.substr(0, head.find("\r\n\r\n"));
    // In "GET /pkg HTTP/1.1" the spaces are at 3 and 8, which gives the four characters "/pkg".
    const auto first_space = head.find(' ');
    const auto second_space = head.find(' ', first_space + 1);
    const std::string path = head.substr(first_space + 1, second_space - first_space - 1);
    CannedAnswer answer{404, "not found", "text/plain", 0, false};
    {
        // Held only to record and copy, so a hanging answer does not block the other requests.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(head);
        if (auto it = m_answers.find(path); it != m_answers.end()) {
            answer = it->second;
        }
    }
    if (answer.hang) {
        // Keeps the connection open without a reply until the client closes it or the server
        // stops; anything more it sends is read and dropped.
        while (!m_stop) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 100) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) {
                break;
            }
        }
        ::close(client);
        return;
    }
    // Zero means the true length.
    const std::size_t length = answer.announced_length ? answer.announced_length : answer.body.size();
    const std::string reply =
        "HTTP/1.1 " + std::to_string(answer.status) + " Canned\r\nContent-Type: " + answer.content_type +
        "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n" + answer.body;
    std::size_t sent = 0;
    while (sent < reply.size()) {
        // One call may take only part of the reply. The flag turns a client that has already left
        // into an error instead of a signal that ends the process.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += std::size_t(n);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

} // namespace vv::testing
