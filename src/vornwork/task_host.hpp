#pragma once
// What the task-browser commands need from the windowing side. The GTK host implements it on the main thread;
// the tests use a fake. Every call may come from any pool thread and may block until the main thread answers,
// so none is ever made with the session lock held, except evaluate, which only posts.

#include "core/result.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vv::vornwork {

class TaskHost {
public:
    // The JSON text of the evaluation's completion value, or none when the exchange ended without one.
    using Answer = std::function<void(std::optional<std::string> json_text)>;

    virtual ~TaskHost() = default;

    // Builds and shows the task window labelled `label` loading `url`; its handlers are in place before the
    // first load.
    virtual Status open_window(const std::string& label, const std::string& url) = 0;
    virtual bool has_window(const std::string& label) = 0;
    // A close request: the window hides.
    virtual Status close_window(const std::string& label) = 0;
    // Posts the evaluation of `script` in the task window's isolated world; `answer` is called at most once.
    // Dropping `answer` uncalled closes the exchange.
    virtual Status evaluate(const std::string& label, std::string script, Answer answer) = 0;
    // The web view's own history step back.
    virtual Status go_back(const std::string& label) = 0;
    // Brings the main window forward so the user sees the approval card.
    virtual void focus_main() = 0;
    virtual void sleep(std::chrono::milliseconds pause) = 0;
};

} // namespace vv::vornwork
