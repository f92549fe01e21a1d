// The shell exactly as the program runs it, around a fixture context, pages from a folder and a few test
// commands. The display tests start it as a child process and read what it prints:
//   REPORT <json>   a page called fixture_report
//   EVAL <json>     the completion value of a fixture_eval script
//   OPENED <url>    the opener was asked to open an external URL
//
// Environment: SHELL_FIXTURE_PAGES (the folder), SHELL_FIXTURE_PAGE (the main window's page, default
// index.html).

#include "framework/command.hpp"
#include "lib/shell.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

using vv::json;

// Keeps lines whole when output comes from more than one thread.
std::mutex g_out;

void print_line(const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_out);
    std::fprintf(stdout, "%s %s\n", tag.c_str(), text.c_str());
    // Standard output is fully buffered when it goes to a pipe, so without the flush a waiting
    // parent would not see the line yet.
    std::fflush(stdout);
}

// A variable that is set but empty counts as unset and gives the fallback.
std::string env_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

vv::AppContext fixture_context() {
    vv::AppContext context;
    context.product_name = "VadiVari";
    context.version = {0, 5, 8};
    context.version_text = "0.5.8";
    context.identifier = "ai.kelvadore.chat";
    vv::WindowConfig main;
    main.label = "main";
    main.url = env_or("SHELL_FIXTURE_PAGE", "index.html");
    main.title = "VadiVari";
    main.width = 1100;
    main.height = 760;
    main.min_width = 720;
    main.min_height = 480;
    main.decorations = false;
    context.windows.push_back(main);
    context.plugins = {{"deep-link", {{"desktop", {{"schemes", {"kelvadore"}}}}}}};
    context.capabilities.rows.push_back({"plugin:deep-link|get_current", {"main"}, {}, true, std::nullopt});
    // 4096 bytes, enough for 32 by 32 pixels at four bytes each, all with the same value.
    context.window_icon.rgba.assign(32 * 32 * 4, 0x80);
    return context;
}

// The comparison is case-sensitive, and other extensions fall back to plain binary data.
std::string media_type(const std::filesystem::path& path) {
    const auto ext = path.extension().string();
    if (ext == ".html") {
        return "text/html";
    }
    if (ext == ".js") {
        return "text/javascript";
    }
    return "application/octet-stream";
}

// The returned function keeps its own copy of the root, so it can be called after this one has
// returned.
vv::fw::AssetProtocol folder_protocol(std::filesystem::path root) {
    return [root](std::string_view path) {
        vv::fw::AssetResponse answer;
        // Turns "/index.html" into "index.html". Joining an absolute path to the root would
        // discard the root.
        const std::filesystem::path relative = std::filesystem::path(std::string(path)).relative_path();
        for (const auto& part : relative) {
            // Refuses a parent step anywhere, even one that would stay inside the root:
            // "a/../b.js" gets a 404.
            if (part == "..") {
                answer.status = 404;
                return answer;
            }
        }
        std::ifstream in(root / relative, std::ios::binary);
        if (!in) {
            answer.status = 404;
            answer.mime_type = "text/plain";
            return answer;
        }
        answer.mime_type = media_type(relative);
        answer.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return answer;
    };
}

// The test commands, in front of the shell's own handler.
vv::fw::CommandHandler fixture_handler(vv::fw::CommandHandler shell) {
    // Returns true for the names handled here; other names get whatever the wrapped handler
    // returns.
    return [shell](vv::fw::CommandRequest& request) {
        const auto* args = std::get_if<json>(&request.args);
        // Arguments that are not a JSON object become an empty one, because value() with a default
        // throws on other types.
        const json a = args && args->is_object() ? *args : json::object();
        const auto& app = request.app;
        if (request.name == "fixture_echo") {
            request.responder.resolve(a);
        } else if (request.name == "fixture_fail") {
            request.responder.reject(a.value("message", "falhou"));
        } else if (request.name == "fixture_report") {
            // Printed before the reply, so the line is already out when the page learns that its
            // report was taken.
            print_line("REPORT", vv::dump_json(a));
            request.responder.resolve(json(nullptr));
        } else if (request.name == "fixture_thread") {
            // Tells the page whether this handler is running on the main thread.
            request.responder.resolve(json{{"main", app.on_main_thread()}});
        } else if (request.name == "fixture_eval") {
            auto window = app.window(a.value("label", "main"));
            if (!window) {
                request.responder.reject("no window");
                return true;
            }
            // Two separate results: the reply only says whether eval returned an ok status, while
            // the script's value arrives through the callback as an EVAL line.
            auto status =
                window->eval(a.value("script", ""), [](std::string result) { print_line("EVAL", result); });
            request.responder.resolve(json(status.ok()));
        } else if (request.name == "fixture_task_window") {
            // The arguments may replace the label and the URL; the title is fixed. A failed
            // creation is passed on as the rejection text.
            auto made =
                app.create_window({a.value("label", "work-1"), a.value("url", "about:blank"), "Tarefa"});
            made ? request.responder.resolve(json(nullptr)) : request.responder.reject(made.error());
        } else if (request.name == "fixture_close") {
            auto window = app.window(a.value("label", "main"));
            // A label without a window is ignored, and the reply is null either way.
            window ? (void)window->close() : (void)0;
            request.responder.resolve(json(nullptr));
        } else if (request.name == "fixture_restart") {
            // The reply goes first here and in the exit command, since the call after it is meant
            // to end this process.
            request.responder.resolve(json(nullptr));
            app.restart();
        } else if (request.name == "fixture_exit") {
            request.responder.resolve(json(nullptr));
            app.exit(a.value("code", 0));
        } else {
            return shell(request);
        }
        return true;
    };
}

} // namespace

int main() {
    vv::shell::ShellParts parts;
    parts.build_context = fixture_context;
    // SHELL_FIXTURE_PAGES is read when the shell asks for the protocol, and falls back to the
    // working directory.
    parts.asset_protocol = [](const vv::AppContext&) {
        return folder_protocol(env_or("SHELL_FIXTURE_PAGES", "."));
    };
    // The fixture commands are tried first, and the shell's own handler sees the names they do not
    // take.
    parts.command_handler = fixture_handler(vv::shell::shell_command_handler());
    // Reports the URL and claims success without opening anything, so a test can check the request
    // from the output.
    parts.opener = [](const std::string& url) {
        print_line("OPENED", url);
        return vv::ok();
    };
    vv::shell::run_shell(std::move(parts));
}
