#pragma once
// What the application handle asks of the windowing side: the GTK implementation in the _gtk.cpp files, or a
// fake in tests. No GTK here.
//
// Thread: post, on_main_thread and window_labels may be called from any thread; everything else only on the
// main thread (AppHandle and WindowRef hop there first).

#include "core/result.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vv::fw {

// Receives the JSON text of an evaluation's completion value ("null" for undefined or an exception).
using EvalCallback = std::function<void(std::string json)>;

// A window opened at run time on remote content (the task browser's): no bridge, no app scheme.
struct RemoteWindowSpec {
    std::string label;
    std::string url;
    std::string title;
    int width = 1100;
    int height = 760;
};

class Host {
public:
    virtual ~Host() = default;

    // Queues fn for the main thread, behind everything queued before it. False once the event loop is gone;
    // fn is then dropped unrun.
    virtual bool post(std::function<void()> fn) = 0;
    virtual bool on_main_thread() const = 0;
    // The live windows, in creation order.
    virtual std::vector<std::string> window_labels() const = 0;

    virtual Status show_window(const std::string& label) = 0;
    virtual Status hide_window(const std::string& label) = 0;
    virtual Status focus_window(const std::string& label) = 0;
    virtual Result<bool> window_visible(const std::string& label) = 0;
    // A close request: it goes through the window-event hooks, which may keep the window.
    virtual Status close_window(const std::string& label) = 0;
    // Removes the window without a close request.
    virtual Status destroy_window(const std::string& label) = 0;
    virtual Status create_window(const RemoteWindowSpec& spec) = 0;

    // Runs a script in the window's page. `done` (may be empty) runs once on the main thread, or never when
    // the window goes away first.
    virtual Status evaluate(const std::string& label, const std::string& script, EvalCallback done) = 0;
    // Hands one message ({"event":..} or {"channel":..}) to the bridge of the window's page.
    virtual void deliver(const std::string& label, const std::string& message_json) = 0;

    // Ends the event loop; the process then exits with `code`.
    virtual void quit(int code) = 0;
};

} // namespace vv::fw
