// The floor for the shell's benchmarks: the least WebKitGTK program that does what the shell does for a page.
// One window, one web view, pages from a custom scheme out of a folder, and a script message handler that
// answers at once on the main thread.
//
//   bare_webkit <pages folder> <page, with its query>
//   bare_webkit --probe <paint_probe.js> <selector> <folder> <page>
//
// With --probe it serves a built web interface (dist/): media types by extension, the page shell for any path
// that names no file (as the app's protocol answers), and the shell's own paint probe, whose report it writes
// to standard output as the shell's test build does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <webkit2/webkit2.h>

namespace {

std::string g_folder;
bool g_spa = false;

const char* media_type(std::string_view path) {
    static constexpr std::pair<std::string_view, const char*> kTypes[] = {
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/vnd.microsoft.icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
    };
    for (const auto& [extension, type] : kTypes) {
        if (path.ends_with(extension)) {
            return type;
        }
    }
    return "text/html";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    std::string path = g_folder + webkit_uri_scheme_request_get_path(request);
    gchar* contents = nullptr;
    gsize length = 0;
    bool found = !g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) &&
                 g_file_get_contents(path.c_str(), &contents, &length, nullptr);
    if (!found && g_spa) {
        path = g_folder + "/index.html";
        found = g_file_get_contents(path.c_str(), &contents, &length, nullptr);
    }
    if (!found) {
        GError* failure = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, failure);
        g_error_free(failure);
        return;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, gssize(length), g_free);
    webkit_uri_scheme_request_finish(request, stream, gint64(length), media_type(path));
    g_object_unref(stream);
}

gboolean echo(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
    gchar* text = jsc_value_to_string(value);
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), text);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    g_free(text);
    return TRUE;
}

void painted(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
    static constexpr char kLine[] = "vadivari-paint-probe painted\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kLine, sizeof kLine - 1);
}

// The probe as the shell installs it: the script file's function called with the selector as a JSON string.
bool install_probe(WebKitUserContentManager* content, const char* script_file, const char* selector) {
    gchar* script = nullptr;
    if (!g_file_get_contents(script_file, &script, nullptr, nullptr)) {
        std::fprintf(stderr, "bare_webkit: cannot read %s\n", script_file);
        return false;
    }
    GString* source = g_string_new(script);
    g_string_append(source, "(\"");
    for (const char* c = selector; *c; ++c) {
        if (*c == '"' || *c == '\\') {
            g_string_append_c(source, '\\');
        }
        g_string_append_c(source, *c);
    }
    g_string_append(source, "\");");
    WebKitUserScript* user_script =
        webkit_user_script_new(source->str, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, user_script);
    webkit_user_script_unref(user_script);
    g_string_free(source, TRUE);
    g_free(script);
    g_signal_connect(content, "script-message-received::vvPaintProbe", G_CALLBACK(painted), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "vvPaintProbe");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool probe = argc == 6 && std::strcmp(argv[1], "--probe") == 0;
    if (argc != 3 && !probe) {
        std::fprintf(stderr, "usage: bare_webkit [--probe <script> <selector>] <pages folder> <page>\n");
        return 2;
    }
    gtk_init(nullptr, nullptr);
    g_folder = argv[argc - 2];
    g_spa = probe;
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bench");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bench");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-with-reply-received::echo", G_CALLBACK(echo), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
    if (probe && !install_probe(content, argv[2], argv[3])) {
        return 2;
    }
    WebKitSettings* settings = webkit_settings_new();
    if (const char* cpu = std::getenv("BARE_WEBKIT_PAINT_ON_CPU"); cpu && *cpu) {
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                "settings", settings, nullptr));
    g_object_unref(settings);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view),
                             (std::string("bench://localhost/") + argv[argc - 1]).c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
