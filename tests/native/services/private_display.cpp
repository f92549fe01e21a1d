// An X server and a window manager of this test program's own. The global shortcut, the keyboard focus and
// the tray belong to a whole display, and the display tests of other programs run at the same time on the
// shared one; here nothing else holds Ctrl+Shift+Space or takes the focus.

#include "core/child_process.hpp"
#include "support/child_process.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

pid_t spawn(std::vector<std::string> args) {
    vv::ChildRequest request;
    request.argv = std::move(args);
    request.search_path = true;
    auto started = vv::start_child(request);
    return started ? started->pid : -1;
}

void end(pid_t pid) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

class PrivateDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // Xvfb writes the display number it chose to the descriptor, once it accepts clients.
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1600x1000x24",
                          "-nolisten", "tcp"});
        ::close(ready[1]);
        ASSERT_GT(m_server, 0) << "the display tests need Xvfb";
        std::string number;
        char c;
        while (::read(ready[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        ::close(ready[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        m_window_manager = spawn({"openbox"});
        ASSERT_GT(m_window_manager, 0) << "the display tests need openbox";
        for (int i = 0; i < 100 && vv::testing::command_status("wmctrl -m >/dev/null 2>&1") != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    void TearDown() override {
        end(m_window_manager);
        end(m_server);
    }

private:
    pid_t m_server = -1;
    pid_t m_window_manager = -1;
};

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

} // namespace
