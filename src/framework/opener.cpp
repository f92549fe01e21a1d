/*
 * Hands URLs to xdg-open and reports whether that worked. OpenerService::setup publishes the
 * opener twice, as the core's callback for external links and as the page's open_url command, and
 * both run it on the pool because it can block. With the default opener, each URL passes
 * is_openable_url before a process is started, then the child is polled until it exits or the wait
 * runs out.
 */
#include "framework/opener.hpp"

#include "core/os_error.hpp"
#include "framework/app_core.hpp"
#include "framework/app_handle.hpp"
#include "framework/command.hpp"
#include "framework/plugin_call.hpp"
#include "framework/uri.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <glib.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace vv::fw {

bool is_openable_url(std::string_view url) {
    const auto scheme = uri_scheme(url);
    if (!scheme) {
        return false;
    }
    // These two have no host part, so the scheme alone decides.
    if (*scheme == "mailto" || *scheme == "tel") {
        return true;
    }
    if (*scheme != "http" && *scheme != "https") {
        return false;
    }
    // "http://*" and "https://*": a web address names its host.
    const std::string text(url);
    GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    // A host that is present but empty counts as none. The result is stored before the unref below
    // frees the parsed URI that owns the string.
    const bool has_host = parsed && g_uri_get_host(parsed) && *g_uri_get_host(parsed);
    if (parsed) {
        g_uri_unref(parsed);
    }
    return has_host;
}

namespace {

constexpr std::chrono::milliseconds kPollEvery{20};

// Expects the status of a child that has ended: what did not exit normally was ended by a signal,
// which makes WTERMSIG meaningful in the last line.
Status opener_exit(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ok();
    }
    if (WIFEXITED(status)) {
        return error("xdg-open failed with exit status " + std::to_string(WEXITSTATUS(status)));
    }
    return error("xdg-open was ended by signal " + std::to_string(WTERMSIG(status)));
}

} // namespace

// The URL is checked here too, so callers that did not check it get the same refusal. The setup
// callback recognises that refusal by its "Not allowed" beginning, so the two texts must stay in
// step.
Status open_with_system_within(const std::string& url, std::chrono::milliseconds wait) {
    if (!is_openable_url(url)) {
        return error("Not allowed to open url " + url);
    }
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
    GPid pid = 0;
    GError* failure = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would detach the child from this process, and neither
    // waitpid nor the child watch below could see it end.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    if (!g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, &pid, &failure)) {
        std::string text = failure ? failure->message : "xdg-open failed";
        g_clear_error(&failure);
        return error(text);
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, which falls through to the deadline test. The
        // poll comes before that test, so even a wait of zero looks once.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return opener_exit(status);
        }
        // An interrupted call is no failure; the loop just polls again.
        if (ended < 0 && errno != EINTR) {
            return error("xdg-open could not be waited for: " + os_error_text(errno));
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            break;
        }
        // Sleeps no longer than the time left: with 5 ms to go it sleeps 5 ms instead of 20.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kPollEvery, deadline - now));
    }
    // Still running: it has handed the URL on. The main loop reaps it whenever it ends.
    g_child_watch_add(
        pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
    return ok();
}

Status open_with_system(const std::string& url) {
    return open_with_system_within(url, kOpenerAnswerWait);
}

Status OpenerService::setup(const AppHandle& app, PluginCommands& commands) {
    // Asked on the main thread (the navigation policy); the pool outlives the opener that the core holds.
    app.core().opener = [&pool = app.pool(), opener = m_opener](const std::string& url) {
        pool.spawn([opener, url] {
            if (auto opened = opener(url); !opened) {
                // The URL may carry a one-time code; only the failure is worth a line.
                std::fprintf(stderr, "opener: %s\n",
                             opened.error().rfind("Not allowed", 0) == 0 ? "refused a URL"
                                                                         : opened.error().c_str());
            }
        });
    };
    auto added = commands.add("plugin:opener|open_url", [opener = m_opener](CommandRequest& request) {
        PluginArgs args(request);
        auto url = args.string("url");
        if (!url) {
            request.responder.reject(url.error());
            return;
        }
        // A program named by the page would run whatever it names.
        if (args.find("with")) {
            request.responder.reject("Not allowed to open url " + *url + " with another program");
            return;
        }
        // Checked before queueing, so a refused URL is answered at once and takes up no pool task.
        if (!is_openable_url(*url)) {
            request.responder.reject("Not allowed to open url " + *url);
            return;
        }
        // Not on the delivery thread: the calls behind this one would wait for the opener's answer.
        auto responder = std::make_shared<Responder>(std::move(request.responder));
        request.app.pool().spawn([opener, responder, url = std::move(*url)] {
            auto opened = opener(url);
            opened ? responder->resolve(json(nullptr)) : responder->reject(opened.error());
        });
    });
    // A failed registration ends setup before the second command is added.
    if (!added) {
        return added;
    }
    return commands.add("plugin:opener|reveal_item_in_dir", [](CommandRequest& request) {
        PluginArgs args(request);
        const json* paths = args.find("paths");
        const json* path = args.find("path");
        std::string named = path && path->is_string() ? path->get<std::string>() : "";
        // `path` wins over `paths`, and only the first entry of `paths` is looked at. The name
        // serves the error text alone; the command rejects in every case.
        if (named.empty() && paths && paths->is_array() && !paths->empty() && paths->front().is_string()) {
            named = paths->front().get<std::string>();
        }
        request.responder.reject("Not allowed to reveal path " + named);
    });
}

} // namespace vv::fw
