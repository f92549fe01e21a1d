// The GTK side of the application handle: the window registry and its operations, the main thread, the
// hand-off of page calls to the delivery thread.
#include "framework/host_gtk.hpp"

#include "framework/uri.hpp"

#include <cstdio>

namespace vv::fw {

// The thread that constructs the host is taken as the main thread for good, so it must be the one
// that will run the GTK loop.
GtkHost::GtkHost(std::vector<WindowEventHook> hooks, bool automation)
    : m_hooks(std::move(hooks)), m_automation(automation), m_main_thread(std::this_thread::get_id()) {}

GtkHost::~GtkHost() = default;

// Must run before context() or any page call. The router is built ahead of the delivery executor
// because the executor's jobs use it; until the executor exists, receive_call rejects each call.
void GtkHost::attach(const std::shared_ptr<AppCore>& core, CommandHandler handler,
                     std::unique_ptr<WebContexts> contexts) {
    m_core = core;
    m_contexts = std::move(contexts);
    m_router = std::make_unique<CallRouter>(AppHandle(core), std::move(handler));
    m_delivery = std::make_unique<SerialExecutor>("vv-delivery");
}

// Once the core is gone the lock gives a null pointer, and the handle wraps that.
AppHandle GtkHost::handle() const {
    return AppHandle(m_core.lock());
}

// Needs a live core, since the locked pointer is used unchecked. The temporary owner ends with
// this statement, so the reference is good only while someone else keeps the core alive.
const AppContext& GtkHost::context() const {
    return *m_core.lock()->context;
}

bool GtkHost::post(std::function<void()> fn) {
    return m_queue.post(std::move(fn));
}

bool GtkHost::on_main_thread() const {
    return std::this_thread::get_id() == m_main_thread;
}

// Hands out a copy made under the mutex. Other threads may ask for labels, whereas m_windows
// belongs to the main thread and has no lock.
std::vector<std::string> GtkHost::window_labels() const {
    std::lock_guard<std::mutex> lock(m_labels_mutex);
    return m_labels;
}

// A destroyed window keeps its record until a queued job erases it, so both lookups skip such
// records. A new window may therefore reuse the label meanwhile.
NativeWindow* GtkHost::find(const std::string& label) {
    for (auto& window : m_windows) {
        if (!window->destroyed && window->label == label) {
            return window.get();
        }
    }
    return nullptr;
}

NativeWindow* GtkHost::find(WebKitWebView* view) {
    for (auto& window : m_windows) {
        if (!window->destroyed && window->view == view) {
            return window.get();
        }
    }
    return nullptr;
}

WebKitWebView* GtkHost::automation_view() {
    NativeWindow* main = find("main");
    return main ? main->view : nullptr;
}

// The label is copied into the shared list first, because the move below leaves `window` empty.
Status GtkHost::add_window(std::unique_ptr<NativeWindow> window) {
    {
        std::lock_guard<std::mutex> lock(m_labels_mutex);
        m_labels.push_back(window->label);
    }
    m_windows.push_back(std::move(window));
    return ok();
}

Status GtkHost::with_window(const std::string& label, const std::function<Status(NativeWindow&)>& op) {
    NativeWindow* window = find(label);
    if (!window) {
        return error("window not found: " + label);
    }
    return op(*window);
}

Status GtkHost::show_window(const std::string& label) {
    return with_window(label, [](NativeWindow& w) {
        gtk_widget_show(GTK_WIDGET(w.window));
        return ok();
    });
}

Status GtkHost::hide_window(const std::string& label) {
    return with_window(label, [](NativeWindow& w) {
        gtk_widget_hide(GTK_WIDGET(w.window));
        return ok();
    });
}

Status GtkHost::focus_window(const std::string& label) {
    return with_window(label, [](NativeWindow& w) {
        // A window manager that prevents focus stealing judges by the timestamp.
        gtk_window_present_with_time(w.window, user_time_now(w.window));
        return ok();
    });
}

Result<bool> GtkHost::window_visible(const std::string& label) {
    NativeWindow* window = find(label);
    if (!window) {
        return error("window not found: " + label);
    }
    // The comparison turns GTK's int-based gboolean into a real bool for the result.
    return gtk_widget_get_visible(GTK_WIDGET(window->window)) != FALSE;
}

Status GtkHost::close_window(const std::string& label) {
    return with_window(label, [](NativeWindow& w) {
        // Sends a delete event like the window manager's close button, so the hooks see a close request.
        gtk_window_close(w.window);
        return ok();
    });
}

Status GtkHost::destroy_window(const std::string& label) {
    return with_window(label, [](NativeWindow& w) {
        gtk_widget_destroy(GTK_WIDGET(w.window));
        return ok();
    });
}

// A hook that throws a std::exception is logged and the next one still runs; the exception must
// not unwind through GTK's C frames.
void GtkHost::window_event(NativeWindow& window, const WindowEvent& event) {
    const WindowRef ref(handle(), window.label);
    for (const auto& hook : m_hooks) {
        try {
            hook(ref, event);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "window-event hook failed: %s\n", e.what());
        }
    }
}

// Takes the window out of sight before the hooks hear of it: by then find() skips it, its label is
// off the list and pending evaluations are cancelled. The record itself must outlive the hooks,
// which are called with its label.
void GtkHost::window_destroyed(NativeWindow& window) {
    window.destroyed = true;
    g_cancellable_cancel(window.evaluations.get());
    {
        std::lock_guard<std::mutex> lock(m_labels_mutex);
        std::erase(m_labels, window.label);
    }
    if (auto core = m_core.lock()) {
        core->events.forget(window.label);
    }
    window_event(window, WindowEvent::destroyed());
    // The record goes once GTK is done with the destroy signal that brought us here.
    NativeWindow* gone = &window;
    // Matches by address, not label, as a new window may already carry the same label. After the
    // queue is closed the post is refused and the record stays until the host goes.
    post([this, gone] { std::erase_if(m_windows, [gone](const auto& w) { return w.get() == gone; }); });
}

// A view without a URI is stored as an empty string. The origin flag is worked out here once, and
// receive_call passes it on with each call from this document.
void GtkHost::page_committed(NativeWindow& window) {
    window.committed_uri = webkit_web_view_get_uri(window.view) ? webkit_web_view_get_uri(window.view) : "";
    window.committed_app_origin = is_same_origin(window.committed_uri, context().app_origin);
    // A new document has no listeners yet.
    if (auto core = m_core.lock()) {
        core->events.forget(window.label);
    }
}

bool GtkHost::receive_call(NativeWindow& window, std::string text, Responder responder,
                           std::function<void()> ran) {
    if (!m_delivery) {
        responder.reject(kLoopClosedText);
        return false;
    }
    // Label, origin flag and bridge key are copied on the main thread, so the job never touches
    // the window record, which may be erased before the job runs.
    IncomingCall call{std::move(text), window.label, window.committed_app_origin, window.bridge_key};
    // The executor needs a copyable job; the responder stays single-owner inside it.
    auto job = std::make_shared<std::pair<IncomingCall, Responder>>(std::move(call), std::move(responder));
    CallRouter* router = m_router.get();
    // Only this thread pushes, so an idle executor starts this job next.
    const bool at_once = m_delivery->idle();
    // Idleness was read before this push, since the new job would itself make the executor busy.
    // `ran` follows route() on the delivery thread.
    const bool pushed = m_delivery->push([router, job, ran = std::move(ran)] {
        router->route(job->first, std::move(job->second));
        ran();
    });
    return at_once && pushed;
}

void GtkHost::open_external(const std::string& url) {
    if (auto core = m_core.lock()) {
        AppHandle(core).open_external(url);
    }
}

// The code is stored before the loop is told to stop, ready for exit_code() once it has returned.
void GtkHost::quit(int code) {
    m_exit_code = code;
    gtk_main_quit();
}

// The queue closes first: window_destroyed then cannot queue an erase, so m_windows keeps its size
// while the loop below walks it.
void GtkHost::shut_down() {
    m_queue.close();
    // Destroyed in reverse order, each with its destroyed event.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        // Records already destroyed can still be here when their queued erase was dropped with the
        // queue.
        if (!(*it)->destroyed) {
            gtk_widget_destroy(GTK_WIDGET((*it)->window));
        }
    }
    // From here on receive_call finds no executor and rejects.
    m_delivery.reset();
}

} // namespace vv::fw
