#pragma once
// The GTK side of the application: windows with their web views, the main-thread queue, the delivery thread
// of page calls. Only the _gtk.cpp files include this.
//
// Thread: everything here runs on the main thread, except post, on_main_thread, window_labels and what the
// delivery thread runs.

#include "framework/app_builder.hpp"
#include "framework/app_core.hpp"
#include "framework/call_router.hpp"
#include "framework/glib_ptr.hpp"
#include "framework/host.hpp"
#include "framework/main_queue_gtk.hpp"
#include "framework/serial_executor.hpp"

#include <gtk/gtk.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <webkit2/webkit2.h>

namespace vv::fw {

class GtkHost;
class WebContexts;

// One window and its one web view, under the same label.
struct NativeWindow {
    GtkHost* host = nullptr;
    std::string label;
    // Served from the app scheme: the bridge, the app's navigation, download and permission policies.
    bool app_content = false;
    // Lifetime: the toplevel belongs to GTK until destroyed; the view is its child.
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    // Cancelled when the window goes, so that pending evaluation callbacks are dropped.
    GObjectPtr<GCancellable> evaluations;
    // The key only this view's bridge holds; empty when it has no bridge.
    std::string bridge_key;
    // The URI of the document the view shows now (not one still loading), and whether it lies on the app
    // origin.
    std::string committed_uri;
    bool committed_app_origin = false;
    std::string default_title;
    int last_width = 0;
    int last_height = 0;
    bool destroyed = false;
};

class GtkHost final : public Host {
public:
    GtkHost(std::vector<WindowEventHook> hooks, bool automation);
    ~GtkHost() override;

    // Called once the core exists; the host keeps only a weak link back (the core owns the host).
    void attach(const std::shared_ptr<AppCore>& core, CommandHandler handler,
                std::unique_ptr<WebContexts> contexts);

    bool post(std::function<void()> fn) override;
    bool on_main_thread() const override;
    std::vector<std::string> window_labels() const override;
    Status show_window(const std::string& label) override;
    Status hide_window(const std::string& label) override;
    Status focus_window(const std::string& label) override;
    Result<bool> window_visible(const std::string& label) override;
    Status close_window(const std::string& label) override;
    Status destroy_window(const std::string& label) override;
    Status create_window(const RemoteWindowSpec& spec) override;
    Status evaluate(const std::string& label, const std::string& script, EvalCallback done) override;
    void deliver(const std::string& label, const std::string& message_json) override;
    void quit(int code) override;

    Status create_config_window(const WindowConfig& config);
    NativeWindow* find(const std::string& label);
    NativeWindow* find(WebKitWebView* view);
    // The web view WebKitWebDriver gets: the window labelled "main".
    WebKitWebView* automation_view();
    bool automation() const { return m_automation; }

    // From the window's signal handlers.
    void window_event(NativeWindow& window, const WindowEvent& event);
    void window_destroyed(NativeWindow& window);
    void page_committed(NativeWindow& window);
    // A message from a page's bridge: off to the delivery thread, where `ran` runs once the call's job has.
    // True when the job starts there at once, so that a quick answer is worth waiting for.
    bool receive_call(NativeWindow& window, std::string text, Responder responder, std::function<void()> ran);
    void open_external(const std::string& url);

    AppHandle handle() const;
    const AppContext& context() const;
    WebContexts& contexts() { return *m_contexts; }

    // After the event loop: drop queued work, destroy the windows left, stop the delivery thread.
    void shut_down();
    int exit_code() const { return m_exit_code; }

private:
    Status with_window(const std::string& label, const std::function<Status(NativeWindow&)>& op);
    Status add_window(std::unique_ptr<NativeWindow> window);

    std::weak_ptr<AppCore> m_core;
    std::vector<WindowEventHook> m_hooks;
    bool m_automation;
    MainQueue m_queue;
    std::thread::id m_main_thread;
    std::vector<std::unique_ptr<NativeWindow>> m_windows;
    mutable std::mutex m_labels_mutex;
    std::vector<std::string> m_labels;
    std::unique_ptr<WebContexts> m_contexts;
    std::unique_ptr<CallRouter> m_router;
    std::unique_ptr<SerialExecutor> m_delivery;
    int m_exit_code = 0;
};

// The two web contexts: the app's (persistent storage under the app-data folder, the app scheme, downloads
// into Downloads, automation in test builds) and, made on first use, the one of remote windows (ephemeral, no
// scheme).
class WebContexts {
public:
    static Result<std::unique_ptr<WebContexts>> create(GtkHost& host, const AppContext& context,
                                                       AssetProtocol protocol);
    ~WebContexts();

    WebKitWebContext* app() const { return m_app.get(); }
    WebKitWebContext* remote();

private:
    WebContexts(GtkHost& host, AssetProtocol protocol);

    GtkHost& m_host;
    AssetProtocol m_protocol;
    GObjectPtr<WebKitWebContext> m_app;
    GObjectPtr<WebKitWebContext> m_remote;
    friend void handle_scheme_request(WebKitURISchemeRequest* request, void* contexts);
};

// Each in its own file.
void handle_scheme_request(WebKitURISchemeRequest* request, void* contexts);
void connect_downloads(WebKitWebContext* context, GtkHost& host);
void install_bridge(NativeWindow& window, WebKitUserContentManager* content);
void apply_app_policies(NativeWindow& window);
void apply_remote_policies(NativeWindow& window);
// The timestamp a user action now would carry (the X server's time on X11), for focus requests.
guint32 user_time_now(GtkWindow* window);

} // namespace vv::fw
