#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests: canned answers by path, each request
// recorded.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vv::testing {

struct CannedAnswer {
    int status = 200;
    std::string body;
    std::string content_type = "application/octet-stream";
    // Announces this length but sends only `body` and closes: a cut transfer.
    std::size_t announced_length = 0;
    // Never answers (the client's time-out ends it).
    bool hang = false;
};

class LoopbackServer {
public:
    LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    void answer(const std::string& path, CannedAnswer answer);
    // The raw head (request line and headers) of every request so far.
    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_active{0};
    mutable std::mutex m_mutex;
    std::map<std::string, CannedAnswer> m_answers;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace vv::testing
