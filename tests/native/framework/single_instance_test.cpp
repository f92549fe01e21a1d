/*
 * The single-instance mechanism is tested with real folders and Unix sockets: a private folder
 * holds the socket, the first start listens on it, and a later start sends its arguments and
 * working folder there. The tests go from the folder rules and the message format up to whole
 * hand-overs, including leftovers of a dead instance and malformed input. Received messages arrive
 * through a callback and are collected in an Inbox, which tests wait on before reading.
 */
#include "framework/single_instance.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vv::fw::HandOver;

mode_t mode_of(const fs::path& p) {
    // Zeroed first, so a path that cannot be read gives mode 0 instead of stray memory. A link is
    // reported as itself, not as its target, and the mask keeps only the nine permission bits.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// Collects what the first instance receives.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<HandOver> messages;

    // The callback keeps a pointer to this Inbox, so the Inbox must outlive the listener. The
    // tests declare it first, since locals are destroyed in reverse order.
    vv::fw::InstanceListener::Receiver receiver() {
        return [this](HandOver h) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(std::move(h));
            arrived.notify_all();
        };
    }
    bool wait_for(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping too, so a message that came before the call is
        // not missed. False means that fewer than count had arrived after 5 s.
        return arrived.wait_for(lock, 5s, [&] { return messages.size() >= count; });
    }
};

TEST(InstanceFolder, CreatedPrivateAndCheckedWhenItExists) {
    vv::testing::TempFolder tmp("vv-si");
    const fs::path fresh = tmp.path() / "fresh";
    ASSERT_TRUE(vv::fw::ensure_private_dir(fresh));
    EXPECT_EQ(mode_of(fresh), 0700u);
    // A second call accepts the existing folder, as every later start will find it already there.
    EXPECT_TRUE(vv::fw::ensure_private_dir(fresh));

    struct Case {
        const char* what;
        // A function rather than a path, so that each entry is created only when its turn comes in
        // the loop.
        std::function<fs::path()> make;
    };
    const std::vector<Case> refused = {
        {"open to others",
         [&] {
             fs::path p = tmp.path() / "open";
             // The mode of a new folder depends on the process's umask, so it is set explicitly
             // afterwards.
             fs::create_directory(p);
             ::chmod(p.c_str(), 0755);
             return p;
         }},
        {"a link to a private folder",
         [&] {
             // The target itself would be accepted, so this case shows that the link is judged and
             // not what it points to.
             fs::path p = tmp.path() / "link";
             fs::create_directory_symlink(fresh, p);
             return p;
         }},
        {"a file",
         [&] {
             fs::path p = tmp.path() / "file";
             std::ofstream(p) << "x";
             return p;
         }},
        {"another user's",
         [&] {
             fs::path p = tmp.path() / "theirs";
             fs::create_directory(p);
             ::chmod(p.c_str(), 0700);
             // The tests run as root here, which may give the folder away; as another user the chown fails
             // and the folder is refused for the same reason.
             (void)!::chown(p.c_str(), 65534, 65534);
             return p;
         }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Giving a folder away needs root. Without it the folder would stay this user's own with
        // mode 0700, which is accepted, so the case is skipped.
        if (std::string(c.what) == "another user's" && ::geteuid() != 0) {
            continue;
        }
        const auto result = vv::fw::ensure_private_dir(c.make());
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().find("not a private folder"), std::string::npos) << result.error();
    }
}

TEST(InstanceFolder, UnderTheRuntimeFolderElseTmpByUser) {
    vv::testing::TempFolder tmp("vv-si");
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string old = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
    auto path = vv::fw::instance_socket_path("ai.kelvadore.test");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, tmp.path() / "ai.kelvadore.test" / "instance.sock");

    ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    // A relative runtime folder is ignored in favour of /tmp, which other processes share, so the
    // process id keeps this name apart. With process 42 and user 1000 the folder is
    // "/tmp/ai.kelvadore.test42-1000".
    const std::string ident = "ai.kelvadore.test" + std::to_string(::getpid());
    path = vv::fw::instance_socket_path(ident);
    ASSERT_TRUE(path);
    const fs::path expected_dir = fs::path("/tmp") / (ident + "-" + std::to_string(::geteuid()));
    EXPECT_EQ(*path, expected_dir / "instance.sock");
    EXPECT_EQ(mode_of(expected_dir), 0700u);
    // This folder lies outside the temporary one, so it has to be removed by hand.
    fs::remove_all(expected_dir);
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST(HandOverMessage, RoundTripAndShape) {
    const HandOver h{{"/usr/bin/vadivari", "kelvadore://auth?code=1"}, "/home/ana"};
    const std::string framed = vv::fw::encode_hand_over(h);
    ASSERT_GT(framed.size(), 4u);
    // The frame starts with the body's length in four bytes, highest first: a body of 300 bytes
    // gives 0, 0, 1, 44, since 256 + 44 = 300. The casts keep bytes from 0x80 up from turning
    // negative where char is signed.
    const std::size_t length = (std::size_t(static_cast<unsigned char>(framed[0])) << 24) |
                               (std::size_t(static_cast<unsigned char>(framed[1])) << 16) |
                               (std::size_t(static_cast<unsigned char>(framed[2])) << 8) |
                               std::size_t(static_cast<unsigned char>(framed[3]));
    EXPECT_EQ(length, framed.size() - 4);
    // Decoding takes the body alone, so the four length bytes are cut off first.
    auto back = vv::fw::decode_hand_over(framed.substr(4));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->argv, h.argv);
    EXPECT_EQ(back->cwd, h.cwd);

    // Both fields must be present with the right types: argv as an array of strings and cwd as a
    // string. Empty, cut-off or non-object text is refused as well.
    for (const char* bad : {"", "[]", R"({"argv":["a"]})", R"({"argv":"a","cwd":"/"})",
                            R"({"argv":[1],"cwd":"/"})", R"({"argv":[],"cwd":3})", "{"}) {
        EXPECT_FALSE(vv::fw::decode_hand_over(bad)) << bad;
    }
}

TEST(SingleInstance, ASecondStartHandsOverAndAReleaseFreesTheSocket) {
    vv::testing::TempFolder tmp("vv-si");
    const fs::path socket = tmp.path() / "instance.sock";
    Inbox inbox;
    auto first = vv::fw::acquire_instance(socket, {{"vadivari"}, "/"}, inbox.receiver());
    ASSERT_TRUE(first) << first.error();
    // A successful result has one of two forms: a listener for the instance that stays, or
    // handed_over for a start whose message was delivered.
    ASSERT_FALSE(first->handed_over);
    ASSERT_TRUE(first->listener);

    Inbox unused;
    auto second = vv::fw::acquire_instance(socket, {{"vadivari", "kelvadore://auth?code=9"}, "/work"},
                                           unused.receiver());
    ASSERT_TRUE(second) << second.error();
    EXPECT_TRUE(second->handed_over);
    EXPECT_FALSE(second->listener);
    // The message arrives on the listener's side, so the test waits for it before looking at the
    // contents.
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.messages[0].argv, (std::vector<std::string>{"vadivari", "kelvadore://auth?code=9"}));
    EXPECT_EQ(inbox.messages[0].cwd, "/work");

    // Releasing also removes the socket file, so the next start becomes the listening instance
    // although the first listener object still exists.
    first->listener->release();
    EXPECT_FALSE(fs::exists(socket));
    auto next = vv::fw::acquire_instance(socket, {{"vadivari"}, "/"}, unused.receiver());
    ASSERT_TRUE(next) << next.error();
    EXPECT_FALSE(next->handed_over);
}

TEST(SingleInstance, ASocketLeftByADeadInstanceIsReplaced) {
    vv::testing::TempFolder tmp("vv-si");
    const fs::path socket = tmp.path() / "instance.sock";
    {
        // Bound and closed without unlinking: what a crash leaves behind.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socket.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    // Closing a bound socket leaves its file in place. A connection to it is refused because
    // nothing listens, unlike one to a live instance.
    ASSERT_TRUE(fs::exists(socket));
    Inbox inbox;
    auto outcome = vv::fw::acquire_instance(socket, {{"vadivari"}, "/"}, inbox.receiver());
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_FALSE(outcome->handed_over);
    EXPECT_TRUE(outcome->listener);
}

TEST(SingleInstance, SomethingElseAtTheSocketPathIsNotTouched) {
    vv::testing::TempFolder tmp("vv-si");
    const fs::path socket = tmp.path() / "instance.sock";
    // An ordinary file at the path makes the start fail instead of being replaced, unlike the dead
    // socket in the test before.
    std::ofstream(socket) << "not a socket";
    Inbox inbox;
    auto outcome = vv::fw::acquire_instance(socket, {{"vadivari"}, "/"}, inbox.receiver());
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(fs::exists(socket));
}

// A peer that sends garbage or an oversized frame gets no answer and changes nothing; the next start still
// hands over.
TEST(SingleInstance, MalformedHandOversAreIgnored) {
    vv::testing::TempFolder tmp("vv-si");
    const fs::path socket = tmp.path() / "instance.sock";
    Inbox inbox;
    auto first = vv::fw::acquire_instance(socket, {{"vadivari"}, "/"}, inbox.receiver());
    ASSERT_TRUE(first);

    // Sends raw bytes past the encoder and returns the result of reading one byte. The read blocks
    // until the listener answers or closes, and 0 means it closed without an acknowledgement.
    auto send_raw = [&](const std::string& bytes) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socket.c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        (void)!::write(fd, bytes.data(), bytes.size());
        char ack = 0;
        const ssize_t got = ::read(fd, &ack, 1);
        ::close(fd);
        return got;
    };
    // The explicit size is needed because the text starts with zero bytes, which would end a C
    // string. The length of 5 is right here, but "hello" is not JSON.
    EXPECT_EQ(send_raw(std::string("\0\0\0\x05hello", 9)), 0);
    // Claims 2147483647 bytes and sends none. The sender keeps its end open, so the listener has
    // to give up on the length alone, without waiting for a body.
    EXPECT_EQ(send_raw(std::string("\x7f\xff\xff\xff", 4)), 0);
    // Correctly framed, valid JSON, but without the two required fields.
    EXPECT_EQ(send_raw(std::string("\0\0\0\x02{}", 6)), 0);

    Inbox unused;
    auto second = vv::fw::acquire_instance(socket, {{"vadivari"}, "/"}, unused.receiver());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->handed_over);
    ASSERT_TRUE(inbox.wait_for(1));
    // Exactly one message shows that none of the three bad frames reached the receiver.
    EXPECT_EQ(inbox.messages.size(), 1u);
}

} // namespace
