/*
 * Builds the context on a thread with a chosen stack size and ends the process when start-up
 * fails. The job lives on the caller's stack: it is filled in before the thread starts, written by
 * run_job, and read again only after the join, so it needs no lock. Failures of the thread, the
 * build or the caller all end in exit_startup.
 */
#include "lib/startup.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <pthread.h>
#include <stdexcept>

namespace vv::shell {
namespace {

// Linux limits a thread name to 15 characters; a longer one would be refused.
constexpr const char* kThreadName = "vv-startup";

// The source path from "src/" on, as the build wrote it.
std::string short_path(const char* file) {
    std::string path = file;
    // The last "/src/" counts and its leading slash is dropped: "/work/src/lib/a.cpp" becomes
    // "src/lib/a.cpp". A path without it is returned whole.
    const auto at = path.rfind("/src/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string location(const std::source_location& where) {
    return short_path(where.file_name()) + ":" + std::to_string(where.line());
}

struct StartupJob {
    std::function<AppContext()> build;
    std::optional<AppContext> context;
    bool failed = false;
};

void* run_job(void* data) {
    auto* job = static_cast<StartupJob*>(data);
    pthread_setname_np(pthread_self(), kThreadName);
    // An exception that left a thread's start function would terminate the program, so it is
    // printed here and passed on as a flag.
    try {
        job->context.emplace(job->build());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thread '%s' failed: %s\n", kThreadName, e.what());
        job->failed = true;
    } catch (...) {
        std::fprintf(stderr, "thread '%s' failed\n", kThreadName);
        job->failed = true;
    }
    return nullptr;
}

[[noreturn]] void exit_startup() {
    std::fflush(nullptr);
    std::exit(kStartupFailureExit);
}

} // namespace

std::string forced_failure() {
#ifdef VADIVARI_TEST_BUILD
    const char* hook = std::getenv("VADIVARI_TEST_FAIL");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return hook ? hook : "";
#else
    return "";
#endif
}

AppContext build_on_startup_thread(std::function<AppContext()> build) {
    StartupJob job;
    if (forced_failure() == "context") {
        // The return type is spelled out because a lambda that only throws would otherwise return
        // void and not fit the function type.
        job.build = []() -> AppContext {
            throw std::runtime_error("forced by VADIVARI_TEST_FAIL");
        };
    } else {
        job.build = std::move(build);
    }
    // A stack no system can map makes the creation fail for real.
    const std::size_t stack = forced_failure() == "thread" ? (std::size_t(1) << 62) : kStartupStackBytes;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The pthread calls return their error number instead of setting errno, so failure carries it
    // to the report below, whichever call refused.
    int failure = pthread_attr_setstacksize(&attr, stack);
    pthread_t thread{};
    const auto where = std::source_location::current();
    if (failure == 0) {
        failure = pthread_create(&thread, &attr, run_job, &job);
    }
    pthread_attr_destroy(&attr);
    if (failure != 0) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack: %s (os error %d) at %s\n",
                     std::strerror(failure), failure, location(where).c_str());
        exit_startup();
    }
    pthread_join(thread, nullptr);
    if (job.failed || !job.context) {
        std::fprintf(stderr, "the generated application context failed during creation\n");
        exit_startup();
    }
    return std::move(*job.context);
}

void fail_to_start(std::string_view error, std::source_location where) {
    // A string_view need not end in a zero byte, so the length is passed as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "erro ao arrancar o VadiVari: %.*s (%s)\n", static_cast<int>(error.size()),
                 error.data(), location(where).c_str());
    exit_startup();
}

} // namespace vv::shell
