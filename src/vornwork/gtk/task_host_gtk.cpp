// The task windows on GTK 3 + WebKitGTK 4.1. Each task window has a web view of its own web context (no app
// scheme, no downloads) and its own user content manager without any message handler, so a task page can
// reach nothing of the program. Navigations are only allowed or refused by the session's policy; the page
// bookkeeping follows the main frame's load events. Every GTK call runs on the main thread.
#include "vornwork/gtk/task_host_gtk.hpp"

#include "framework/glib_ptr.hpp"
#include "vornwork/session.hpp"
#ifdef VADIVARI_TEST_BUILD
#include "vornwork/gtk/test_sites_gtk.hpp"
#endif

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <webkit2/webkit2.h>

namespace vv::vornwork {
namespace {

using fw::GObjectPtr;

constexpr const char* kTaskWindowTitle = "VornWork · Browser da tarefa";
constexpr int kWidth = 1100;
constexpr int kHeight = 760;
// The isolated script world of the page script: the page's own globals are invisible from it.
constexpr const char* kScriptWorld = "vornwork";

// Test builds reach the shell tests' fixture sites; other builds have no such way.
void reach_test_sites([[maybe_unused]] WebKitWebContext* context) {
#ifdef VADIVARI_TEST_BUILD
    use_test_sites(context);
#endif
}

class GtkTaskHost;

// One task window; lives on the main thread from its creation to its "destroy".
struct TaskWindow {
    GtkTaskHost* host = nullptr;
    std::string label;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
};

struct Evaluation {
    TaskHost::Answer answer;
};

class GtkTaskHost : public TaskHost, public std::enable_shared_from_this<GtkTaskHost> {
public:
    GtkTaskHost(fw::AppHandle app, WorkState& state) : m_app(std::move(app)), m_state(state) {}

    Status open_window(const std::string& label, const std::string& url) override {
        auto self = shared_from_this();
        try {
            return m_app.run_on_main([self, label, url] { return self->build(label, url); }).get();
        } catch (const std::exception& failure) {
            return error(failure.what());
        }
    }

    bool has_window(const std::string& label) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_windows.count(label) != 0;
    }

    // A close request hides the window; its page stays loaded, muted.
    Status close_window(const std::string& label) override {
        auto self = shared_from_this();
        return m_app.post_to_main([self, label] {
            if (TaskWindow* w = self->find(label)) {
                webkit_web_view_set_is_muted(w->view, TRUE);
                gtk_widget_hide(GTK_WIDGET(w->window));
            }
        });
    }

    Status evaluate(const std::string& label, std::string script, Answer answer) override {
        auto self = shared_from_this();
        return m_app.post_to_main([self, label, script = std::move(script),
                                   answer = std::move(answer)]() mutable {
            TaskWindow* w = self->find(label);
            if (!w)
                return; // dropping the answer closes the exchange
            auto* evaluation = new Evaluation{std::move(answer)};
            webkit_web_view_evaluate_javascript(w->view, script.c_str(), static_cast<gssize>(script.size()),
                                                kScriptWorld, nullptr, nullptr, on_evaluated, evaluation);
        });
    }

    Status go_back(const std::string& label) override {
        auto self = shared_from_this();
        return m_app.post_to_main([self, label] {
            if (TaskWindow* w = self->find(label))
                webkit_web_view_go_back(w->view);
        });
    }

    void focus_main() override {
        if (auto main = m_app.window(kMainLabel))
            (void)main->set_focus();
    }

    void sleep(std::chrono::milliseconds pause) override { std::this_thread::sleep_for(pause); }

private:
    TaskWindow* find(const std::string& label) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_windows.find(label);
        return it == m_windows.end() ? nullptr : it->second;
    }

    WebKitWebContext* context() {
        if (!m_context) {
            m_context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_ephemeral());
            g_signal_connect(m_context.get(), "download-started", G_CALLBACK(on_download_started), nullptr);
            // A certificate the system does not trust fails the load; no page can ask for an exception.
            webkit_website_data_manager_set_tls_errors_policy(
                webkit_web_context_get_website_data_manager(m_context.get()), WEBKIT_TLS_ERRORS_POLICY_FAIL);
            reach_test_sites(m_context.get());
        }
        return m_context.get();
    }

    Status build(const std::string& label, const std::string& url) {
        if (find(label))
            return error("a window labelled " + label + " already exists");
        auto* w = new TaskWindow{this, label, nullptr, nullptr};
        w->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
        gtk_window_set_title(w->window, kTaskWindowTitle);
        gtk_window_set_default_size(w->window, kWidth, kHeight);
        auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
        w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context(),
                                               "user-content-manager", content.get(), nullptr));
        WebKitSettings* settings = webkit_web_view_get_settings(w->view);
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));

        g_signal_connect(w->view, "decide-policy", G_CALLBACK(on_decide_policy), w);
        g_signal_connect(w->view, "load-changed", G_CALLBACK(on_load_changed), w);
        g_signal_connect(w->view, "create", G_CALLBACK(on_create), w);
        g_signal_connect(w->view, "permission-request", G_CALLBACK(on_permission), w);
        g_signal_connect(w->view, "script-dialog", G_CALLBACK(on_script_dialog), w);
        g_signal_connect(w->view, "close", G_CALLBACK(on_page_close), w);
        g_signal_connect(w->window, "delete-event", G_CALLBACK(on_delete), w);
        g_signal_connect(w->window, "destroy", G_CALLBACK(on_destroy), w);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_windows[label] = w;
        }
        // The policy judges this first load too: the session already exists.
        webkit_web_view_load_uri(w->view, url.c_str());
        gtk_widget_show_all(GTK_WIDGET(w->window));
        // The user sees what acts on their behalf.
        gtk_window_present(w->window);
        return ok();
    }

    static const char* request_uri(WebKitNavigationPolicyDecision* decision) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
        WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        return uri ? uri : "";
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
        auto* w = static_cast<TaskWindow*>(data);
        switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            // Sub-frames come here too and cannot be told apart: they are judged the same way.
            const std::string uri = request_uri(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            if (task_navigation_allowed(w->host->m_state, w->label, uri))
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
            SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
            const char* disposition =
                headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
            const bool attachment = disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
            if (attachment || !webkit_response_policy_decision_is_mime_type_supported(response_decision)) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
        }
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* w = static_cast<TaskWindow*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        PageLoad load = PageLoad::started;
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            load = PageLoad::started;
            break;
        case WEBKIT_LOAD_REDIRECTED:
            load = PageLoad::redirected;
            break;
        case WEBKIT_LOAD_COMMITTED:
            load = PageLoad::committed;
            break;
        case WEBKIT_LOAD_FINISHED:
            load = PageLoad::finished;
            break;
        }
        task_page_load(w->host->m_state, w->label, load, uri ? uri : "");
    }

    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

    static gboolean on_permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
        webkit_permission_request_deny(request);
        return TRUE;
    }

    // Page dialogs are dismissed or cancelled, never confirmed, so no page can stall an exchange on them.
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            break;
        }
        return TRUE;
    }

    // window.close() of the page ends nothing: only the user or work_stop closes a task window.
    static void on_page_close(WebKitWebView*, gpointer) {}

    static gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer) {
        gtk_widget_hide(widget);
        return TRUE;
    }

    static void on_destroy(GtkWidget*, gpointer data) {
        auto* w = static_cast<TaskWindow*>(data);
        {
            std::lock_guard<std::mutex> lock(w->host->m_mutex);
            w->host->m_windows.erase(w->label);
        }
        task_window_destroyed(w->host->m_state, w->label);
        delete w;
    }

    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
        webkit_download_cancel(download);
    }

    static void on_evaluated(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
        GError* failure = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &failure);
        if (!value) {
            const bool thrown = failure && failure->domain == WEBKIT_JAVASCRIPT_ERROR &&
                                failure->code == WEBKIT_JAVASCRIPT_ERROR_SCRIPT_FAILED;
            if (failure)
                g_error_free(failure);
            // A script that threw reads as a page that is not ready; anything else ends the exchange
            // unanswered.
            if (thrown)
                evaluation->answer(std::string("null"));
            return;
        }
        GObjectPtr<JSCValue> owned = GObjectPtr<JSCValue>::adopt(value);
        fw::GCharPtr text(jsc_value_to_json(value, 0));
        evaluation->answer(text ? std::string(text.get()) : std::string("null"));
    }

    fw::AppHandle m_app;
    WorkState& m_state;
    std::mutex m_mutex;
    std::map<std::string, TaskWindow*> m_windows;
    GObjectPtr<WebKitWebContext> m_context;
};

} // namespace

std::shared_ptr<TaskHost> make_gtk_task_host(fw::AppHandle app, WorkState& state) {
    return std::make_shared<GtkTaskHost>(std::move(app), state);
}

} // namespace vv::vornwork
