/*
 * Starts real programs, mostly /bin/sh scripts, and judges them by what comes through their pipes
 * and by their exit code. A child's output is read to its end first and the child is waited for
 * afterwards. The remaining tests cover a start that fails and how the environment list is built.
 */
#include "core/child_process.hpp"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Ends when read gives 0, once every write end of the pipe is closed, or on an error, which is not
// told apart.
std::string drain(const vv::UniqueFd& fd) {
    std::string text;
    char block[256];
    ssize_t n = 0;
    while ((n = ::read(fd.get(), block, sizeof block)) > 0) {
        text.append(block, static_cast<std::size_t>(n));
    }
    return text;
}

// Gives -1 when the wait fails or a signal ended the child; a real exit code is 0 to 255.
int exit_code(pid_t pid) {
    const auto status = vv::wait_child(pid);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

TEST(ChildProcess, PipesTheStreamsAndRunsInTheAskedFolderWithTheAskedEnvironment) {
    vv::ChildRequest request;
    request.argv = {"/bin/sh", "-c", "pwd; echo \"$VV_CHILD_TEST\"; echo err >&2; exit 3"};
    request.env = vv::environment_with({"VV_CHILD_TEST=valor"});
    request.working_dir = "/";
    request.out = vv::ChildStream::Pipe;
    request.err = vv::ChildStream::Pipe;
    auto child = vv::start_child(request);
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(drain(child->out), "/\nvalor\n");
    // Reading the streams one after the other works because "err" fits in the pipe's buffer; a
    // child that filled it would block while out was still being read.
    EXPECT_EQ(drain(child->err), "err\n");
    EXPECT_EQ(exit_code(child->pid), 3);
}

TEST(ChildProcess, AnOwnSessionStartsWithDefaultSignalsAndNoInheritedDescriptors) {
    // Ours: SIGPIPE ignored, and a descriptor without close-on-exec.
    const auto old = std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    vv::ChildRequest request;
    // The script reports through its exit code: 10 if the shell does not lead its own session, 11
    // if it still has our descriptor.
    request.argv = {"/bin/sh", "-c",
                    "test \"$(ps -o sid= -p $$)\" -eq $$ || exit 10; test -e /proc/self/fd/" +
                        std::to_string(fds[1]) +
                        " && exit 11; trap - PIPE; yes | head -c 1 >/dev/null; exit 0"};
    request.own_session = true;
    auto child = vv::start_child(request);
    ::close(fds[0]);
    ::close(fds[1]);
    // Put back before the assertion, which leaves the test on failure and would keep SIGPIPE
    // ignored for later tests.
    std::signal(SIGPIPE, old);
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(exit_code(child->pid), 0);
}

TEST(ChildProcess, AProgramThatCannotStartIsAnError) {
    vv::ChildRequest request;
    request.argv = {"/nonexistent/vv-program"};
    auto child = vv::start_child(request);
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error(), "No such file or directory (os error 2)");
    EXPECT_FALSE(vv::start_child(vv::ChildRequest{}));
}

TEST(ChildProcess, TheEnvironmentReplacesChangedNamesAndDropsRemovedOnes) {
    ::setenv("VV_CHILD_KEEP", "1", 1);
    ::setenv("VV_CHILD_GONE", "1", 1);
    const auto env = vv::environment_with({"VV_CHILD_KEEP=2"}, {"VV_CHILD_GONE"});
    EXPECT_EQ(std::count(env.begin(), env.end(), "VV_CHILD_KEEP=2"), 1);
    // One entry with the prefix proves that the old value 1 and the removed name are both gone.
    EXPECT_EQ(std::count_if(env.begin(), env.end(),
                            [](const std::string& e) { return e.starts_with("VV_CHILD_"); }),
              1);
}

} // namespace
