// The floor for the shell's benchmarks: the least WebKitGTK program that does what the shell does for a page.
// One window, one web view, pages from a custom scheme out of a folder, and a script message handler that
// answers at once on the main thread.
//
//   bare_webkit <pages folder> <page, with its query>
#include <cstdio>
#include <string>
#include <webkit2/webkit2.h>

namespace {

std::string g_folder;

void serve(WebKitURISchemeRequest* request, gpointer) {
    const std::string path = g_folder + webkit_uri_scheme_request_get_path(request);
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
        GError* failure = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, failure);
        g_error_free(failure);
        return;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(contents, gssize(length), g_free);
    webkit_uri_scheme_request_finish(request, stream, gint64(length), "text/html");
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_webkit <pages folder> <page>\n");
        return 2;
    }
    gtk_init(nullptr, nullptr);
    g_folder = argv[1];
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          "bench");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-with-reply-received::echo", G_CALLBACK(echo), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), (std::string("bench://localhost/") + argv[2]).c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
