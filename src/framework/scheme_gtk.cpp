// The app scheme: every request of an app window's page is answered through the application's asset protocol,
// and every request is finished, errors too.
#include "core/utf8.hpp"
#include "framework/host_gtk.hpp"
#include "framework/uri.hpp"

#include <libsoup/soup.h>

namespace vv::fw {
namespace {

// Finishing a request is final, so each caller returns right after this. The error is only lent to
// WebKit for the call and is freed here on return.
void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* text) {
    GErrorPtr failure(g_error_new_literal(G_IO_ERROR, code, text));
    webkit_uri_scheme_request_finish_error(request, failure.get());
}

// A null or empty path counts as "/". "/a%20b" becomes "/a b", while "/a%zz" holds no valid escape
// and stays as written. Escapes can spell out bytes that are not UTF-8, hence lossy_utf8 on the
// result.
std::string decoded_path(const char* raw) {
    const std::string path = raw && *raw ? raw : "/";
    GCharPtr decoded(g_uri_unescape_string(path.c_str(), nullptr));
    // A malformed escape or an escaped NUL: the protocol gets the path as written.
    return lossy_utf8(decoded ? decoded.get() : path);
}

} // namespace

void handle_scheme_request(WebKitURISchemeRequest* request, void* data) {
    auto* contexts = static_cast<WebContexts*>(data);
    GtkHost& host = contexts->m_host;
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (!uri || !is_same_origin(uri, host.context().app_origin)) {
        fail(request, G_IO_ERROR_NOT_FOUND, "unknown app address");
        return;
    }
    // Only the app's own windows are served.
    NativeWindow* window = host.find(webkit_uri_scheme_request_get_web_view(request));
    // A view the host does not know gives null; a known window without app content is refused in
    // the same way.
    if (!window || !window->app_content) {
        fail(request, G_IO_ERROR_PERMISSION_DENIED, "not an app window");
        return;
    }
    if (!contexts->m_protocol) {
        fail(request, G_IO_ERROR_NOT_FOUND, "no asset protocol");
        return;
    }
    AssetResponse answer;
    // A std::exception must not unwind through WebKit's C frames, so it becomes a failed request
    // that carries the exception's text.
    try {
        answer = contexts->m_protocol(decoded_path(webkit_uri_scheme_request_get_path(request)));
    } catch (const std::exception& e) {
        fail(request, G_IO_ERROR_FAILED, e.what());
        return;
    }
    const gsize size = answer.body.size();
    // g_bytes_new copies the body: WebKit may still read the stream after this function has
    // returned and `answer` is gone.
    GBytesPtr bytes(g_bytes_new(answer.body.data(), size));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
    if (!answer.mime_type.empty()) {
        webkit_uri_scheme_response_set_content_type(response.get(), answer.mime_type.c_str());
    }
    if (!answer.headers.empty()) {
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        // Appending keeps a repeated name as a further value instead of replacing the first.
        for (const auto& [name, value] : answer.headers) {
            soup_message_headers_append(headers, name.c_str(), value.c_str());
        }
        // Takes the headers over.
        webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    }
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace vv::fw
