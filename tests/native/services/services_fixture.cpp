// The shell exactly as the program runs it (its services, set-up hook, tray and shortcut) around a fixture
// context with the real capability table, pages from a folder and a report command. The display tests start
// it as a child process and read what it prints:
//   REPORT <json>   a page called fixture_report
//   OPENED <url>    the opener was asked to open an external URL
//   DIALOG <json>   a scripted dialog was shown (test builds, VADIVARI_TEST_DIALOG)
//
// Environment: SERVICES_FIXTURE_PAGES (the folder), SERVICES_FIXTURE_PAGE (the main window's page),
// SERVICES_FEED and SERVICES_PUBKEY (the update feed and its key).

#include "capabilities.hpp"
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

std::mutex g_out;

void print_line(const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_out);
    std::fprintf(stdout, "%s %s\n", tag.c_str(), text.c_str());
    std::fflush(stdout);
}

std::string env_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The table the program's own configuration resolves to.
vv::CapabilityTable capability_table() {
    const auto resolved = vvgen::resolve_capabilities(VADIVARI_CONFIG_DIR);
    vv::CapabilityTable table;
    for (const auto& row : resolved.rows) {
        table.rows.push_back({row.key, row.windows, row.webviews, row.local_only, row.scope});
    }
    auto scope_of = [](const nlohmann::ordered_json& scope) {
        return vv::CapabilityScope{json::parse(scope.value("allow", nlohmann::ordered_json::array()).dump()),
                                   json::parse(scope.value("deny", nlohmann::ordered_json::array()).dump())};
    };
    for (const auto& [id, scope] : resolved.scopes) {
        table.scopes[id] = scope_of(scope);
    }
    for (const auto& [service, scope] : resolved.service_scopes) {
        table.service_scopes[service] = scope_of(scope);
    }
    return table;
}

vv::AppContext fixture_context() {
    vv::AppContext context;
    context.product_name = "VadiVari";
    context.version = {0, 5, 8};
    context.version_text = "0.5.8";
    context.identifier = "ai.kelvadore.chat";
    context.package = {"VadiVari", "0.5.8", {}, "VadiVari — app desktop", "vadivari"};
    vv::WindowConfig main;
    main.label = "main";
    main.url = env_or("SERVICES_FIXTURE_PAGE", "index.html");
    main.title = "VadiVari";
    main.width = 1100;
    main.height = 760;
    main.min_width = 720;
    main.min_height = 480;
    main.decorations = false;
    context.windows.push_back(main);
    const std::string feed = env_or("SERVICES_FEED", "");
    context.plugins = {{"deep-link", {{"desktop", {{"schemes", {"kelvadore"}}}}}},
                       {"updater",
                        {{"endpoints", feed.empty() ? json::array() : json::array({feed})},
                         {"pubkey", env_or("SERVICES_PUBKEY", "")},
                         {"windows", {{"installMode", "passive"}}}}}};
    context.capabilities = capability_table();
    // A visible square, so that the tray host shows something to click.
    context.window_icon.rgba.assign(32 * 32 * 4, 0xC0);
    return context;
}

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

vv::fw::AssetProtocol folder_protocol(std::filesystem::path root) {
    return [root](std::string_view path) {
        vv::fw::AssetResponse answer;
        const std::filesystem::path relative = std::filesystem::path(std::string(path)).relative_path();
        for (const auto& part : relative) {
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

vv::fw::CommandHandler fixture_handler(vv::fw::CommandHandler shell) {
    return [shell](vv::fw::CommandRequest& request) {
        if (request.name == "fixture_report") {
            const auto* args = std::get_if<json>(&request.args);
            print_line("REPORT", vv::dump_json(args ? *args : json()));
            request.responder.resolve(json(nullptr));
            return true;
        }
        return shell(request);
    };
}

} // namespace

int main() {
    vv::shell::ShellParts parts;
    parts.build_context = fixture_context;
    parts.asset_protocol = [](const vv::AppContext&) {
        return folder_protocol(env_or("SERVICES_FIXTURE_PAGES", "."));
    };
    parts.command_handler = fixture_handler(vv::shell::shell_command_handler());
    parts.opener = [](const std::string& url) {
        print_line("OPENED", url);
        return vv::ok();
    };
    vv::shell::run_shell(std::move(parts));
}
