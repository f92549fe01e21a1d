/*
 * Injects a script that watches for a painted element and prints one line to standard output when
 * it reports back. The environment variable supplies the selector; when it is unset or empty,
 * nothing is added to the content manager.
 */
#include "framework/paint_probe_gtk.hpp"

#include "core/json.hpp"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vv::fw {

extern const char kPaintProbeScript[];

namespace {

constexpr const char* kHandlerName = "vvPaintProbe";

void on_painted(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
    // One write, so the line never interleaves with the page's console output.
    static constexpr char kLine[] = "vadivari-paint-probe painted\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kLine, sizeof kLine - 1);
}

} // namespace

void install_paint_probe(WebKitUserContentManager* content) {
    const char* selector = std::getenv("VADIVARI_TEST_PAINT_PROBE");
    if (!selector || !*selector) {
        return;
    }
    // The script text is called as a function. Passing the selector as a JSON string escapes
    // quotes, so [name="x"] stays one argument.
    const std::string source = std::string(kPaintProbeScript) + "(" + dump_json(json(selector)) + ");";
    auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // Connected before the handler is registered, so no message can arrive unheard.
    g_signal_connect(content, (std::string("script-message-received::") + kHandlerName).c_str(),
                     G_CALLBACK(on_painted), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, kHandlerName);
}

} // namespace vv::fw
