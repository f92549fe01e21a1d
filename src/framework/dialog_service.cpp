/*
 * Turns the page's save and open calls into file dialogs and their results into JSON. Options are
 * checked in full before a dialog is shown, and the first bad one becomes the rejection text. A
 * request then goes to the backend on the main thread, and the answer comes back through a
 * callback that settles the page's responder. Native code can instead use pick_folder, which
 * blocks its own thread until the user has chosen. Both paths need a backend and fail with the
 * same text without one.
 */
#include "framework/dialog_service.hpp"

#include "framework/command.hpp"
#include "framework/fs_service.hpp"
#include "framework/plugin_call.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>

namespace vv::fw {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kSaveTitle = "Guardar como";
constexpr const char* kOpenTitle = "Abrir ficheiro";
constexpr const char* kFolderTitle = "Escolher pasta";

// Builds the rejection text from command, key and reason; the key "title" with the reason "must be
// text" ends in "title must be text".
Error invalid_option(const char* command, const std::string& key, const std::string& reason) {
    return error("invalid args `options` for command `" + std::string(command) + "`: " + key + " " + reason);
}

// An extension ends up inside a glob pattern such as "*.pdf", so pattern characters are kept out:
// "tar.gz" passes, "*.pdf" and "p?f" do not. A lone "*" is let through and stands for all files.
bool is_plain_extension(const std::string& ext) {
    if (ext == "*") {
        return true;
    }
    if (ext.empty()) {
        return false;
    }
    for (const unsigned char c : ext) {
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// Missing or null filters give an empty list. One bad entry or extension fails the whole call
// instead of being dropped.
Result<std::vector<DialogFilter>> read_filters(const char* command, const json& options) {
    std::vector<DialogFilter> filters;
    auto it = options.find("filters");
    if (it == options.end() || it->is_null()) {
        return filters;
    }
    if (!it->is_array()) {
        return invalid_option(command, "filters", "must be a list");
    }
    for (const auto& entry : *it) {
        // Only an object can be searched by key. For other types end() stands in, and the test
        // below refuses the entry before looking at either iterator.
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        auto extensions = entry.is_object() ? entry.find("extensions") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() || extensions == entry.end() ||
            !extensions->is_array()) {
            return invalid_option(command, "filters", "need a name and a list of extensions");
        }
        DialogFilter filter{name->get<std::string>(), {}};
        for (const auto& ext : *extensions) {
            if (!ext.is_string() || !is_plain_extension(ext.get<std::string>())) {
                return invalid_option(command, "filters", "hold an extension that is not plain text");
            }
            filter.extensions.push_back(ext.get<std::string>());
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// Has three outcomes: an error for a wrong type, an empty optional when the key is missing or
// null, and the text otherwise. Callers check the Result first and the optional second.
Result<std::optional<std::string>> read_text(const char* command, const json& options, const char* key) {
    auto it = options.find(key);
    if (it == options.end() || it->is_null()) {
        return std::optional<std::string>();
    }
    if (!it->is_string()) {
        return invalid_option(command, key, "must be text");
    }
    return std::optional<std::string>(it->get<std::string>());
}

Result<bool> read_flag(const char* command, const json& options, const char* key) {
    auto it = options.find(key);
    if (it == options.end() || it->is_null()) {
        return false;
    }
    if (!it->is_boolean()) {
        return invalid_option(command, key, "must be true or false");
    }
    return it->get<bool>();
}

// A relative path is refused, as it would depend on the working directory. The error_code overload
// makes a missing or unreadable path count as no folder instead of throwing.
bool is_folder(const stdfs::path& path) {
    std::error_code ec;
    return path.is_absolute() && stdfs::is_directory(path, ec);
}

// Returns json rather than a string, so both returns of the lambda in open have the same type.
json path_text(const stdfs::path& path) {
    return path.string();
}

#ifdef VADIVARI_TEST_BUILD
// Answers from VADIVARI_TEST_DIALOG, in order, and prints each request for the test to read.
class ScriptedDialogs final : public DialogBackend {
public:
    explicit ScriptedDialogs(const json& answers) {
        for (const auto& answer : answers) {
            m_answers.push_back(answer);
        }
    }

    void show(const AppHandle&, FileDialogRequest request, DialogAnswer done) override {
        // Stays null once the script has run out, which leaves chosen empty and acts like a
        // cancelled dialog.
        json answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_answers.empty()) {
                answer = std::move(m_answers.front());
                m_answers.pop_front();
            }
        }
        // Indexed by the numeric value of the kind, so the order here has to follow the order of
        // the enum.
        static constexpr const char* kKinds[] = {"save", "open_file", "open_folder"};
        json filters = json::array();
        for (const auto& f : request.filters) {
            filters.push_back({{"name", f.name}, {"extensions", f.extensions}});
        }
        const json shown = {{"kind", kKinds[int(request.kind)]},
                            {"title", request.title},
                            {"parent", request.parent_label},
                            {"folder", request.folder ? json(request.folder->string()) : json(nullptr)},
                            {"fileName", request.file_name ? json(*request.file_name) : json(nullptr)},
                            {"filters", filters},
                            {"multiple", request.multiple}};
        std::fprintf(stdout, "DIALOG %s\n", dump_json(shown).c_str());
        // Flushed before answering, so a reader on a pipe sees the request without waiting for the
        // buffer to fill.
        std::fflush(stdout);
        std::vector<stdfs::path> chosen;
        if (answer.is_string()) {
            chosen.emplace_back(answer.get<std::string>());
        } else if (answer.is_array()) {
            for (const auto& path : answer) {
                if (path.is_string()) {
                    chosen.emplace_back(path.get<std::string>());
                }
            }
        }
        done(std::move(chosen));
    }

private:
    std::mutex m_mutex;
    std::deque<json> m_answers;
};
#endif

} // namespace

// Splits defaultPath into a start folder and a proposed name. If /tmp/x is a folder and
// /tmp/x/report.pdf is not, the latter gives the folder /tmp/x and the name report.pdf. A bare
// report.pdf gives only the name, and the folder falls back to downloads.
Result<FileDialogRequest> save_dialog_request(const json& options, const stdfs::path& downloads) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::save;
    auto title = read_text("save", options, "title");
    if (!title) {
        return std::move(title).take_error();
    }
    auto default_path = read_text("save", options, "defaultPath");
    if (!default_path) {
        return std::move(default_path).take_error();
    }
    auto filters = read_filters("save", options);
    if (!filters) {
        return std::move(filters).take_error();
    }
    request.title = title->value_or(kSaveTitle);
    request.filters = std::move(*filters);
    if (default_path->has_value() && !(*default_path)->empty()) {
        const stdfs::path given(**default_path);
        // An existing folder is opened as it is; its last component must not be taken for a file
        // name.
        if (is_folder(given)) {
            request.folder = given;
        } else {
            if (given.has_filename()) {
                request.file_name = given.filename().string();
            }
            if (given.is_absolute() && is_folder(given.parent_path())) {
                request.folder = given.parent_path();
            }
        }
    }
    // If downloads is no folder either, request.folder stays unset and the backend picks the
    // starting place.
    if (!request.folder && is_folder(downloads)) {
        request.folder = downloads;
    }
    return request;
}

// Works like the save request, but a file in defaultPath only contributes its parent folder: its
// name is not kept, and there is no fallback to downloads.
Result<FileDialogRequest> open_dialog_request(const json& options) {
    FileDialogRequest request;
    auto directory = read_flag("open", options, "directory");
    if (!directory) {
        return std::move(directory).take_error();
    }
    auto multiple = read_flag("open", options, "multiple");
    if (!multiple) {
        return std::move(multiple).take_error();
    }
    auto title = read_text("open", options, "title");
    if (!title) {
        return std::move(title).take_error();
    }
    auto default_path = read_text("open", options, "defaultPath");
    if (!default_path) {
        return std::move(default_path).take_error();
    }
    auto filters = read_filters("open", options);
    if (!filters) {
        return std::move(filters).take_error();
    }
    request.kind = *directory ? FileDialogRequest::Kind::open_folder : FileDialogRequest::Kind::open_file;
    request.multiple = *multiple;
    request.title = title->value_or(*directory ? kFolderTitle : kOpenTitle);
    request.filters = std::move(*filters);
    // Empty text needs no test of its own, because an empty path is not absolute and so sets no
    // folder.
    if (default_path->has_value()) {
        const stdfs::path given(**default_path);
        if (is_folder(given)) {
            request.folder = given;
        } else if (given.is_absolute() && is_folder(given.parent_path())) {
            request.folder = given.parent_path();
        }
    }
    return request;
}

// The backend may be null; setup still registers the commands, and each call is then rejected when
// it tries to show a dialog.
DialogService::DialogService(std::shared_ptr<DialogBackend> backend) : m_backend(std::move(backend)) {}

Status DialogService::setup(const AppHandle&, PluginCommands& commands) {
#ifdef VADIVARI_TEST_BUILD
    if (const char* script = std::getenv("VADIVARI_TEST_DIALOG"); script && *script) {
        const json answers = json::parse(script, nullptr, false);
        // Text that does not parse yields a discarded value, which is not an array, so broken JSON
        // fails setup here too.
        if (!answers.is_array()) {
            return error("VADIVARI_TEST_DIALOG is not a JSON array");
        }
        m_backend = std::make_shared<ScriptedDialogs>(answers);
    }
#endif
    if (auto added = commands.add("plugin:dialog|save", [this](CommandRequest& r) { save(r); }); !added) {
        return added;
    }
    return commands.add("plugin:dialog|open", [this](CommandRequest& r) { open(r); });
}

// Takes the responder out of request, so the command may return while the dialog is still open.
// The answer callback runs only for a non-empty choice, which is why callers may use
// chosen.front() without a check.
void DialogService::show(CommandRequest& request, FileDialogRequest dialog,
                         std::function<json(std::vector<stdfs::path>)> answer) {
    if (!m_backend) {
        request.responder.reject("no dialogs on this system");
        return;
    }
    // The parent is the calling view's own window, whatever the options said.
    dialog.parent_label = request.webview_label;
    // Shared because Responder is move-only while std::function needs a copyable closure. It also
    // leaves a handle here to reject with if posting fails.
    auto responder = std::make_shared<Responder>(std::move(request.responder));
    auto backend = m_backend;
    auto app = request.app;
    auto run = [responder, backend, app, dialog = std::move(dialog), answer = std::move(answer)]() mutable {
        backend->show(app, std::move(dialog), [responder, answer](Result<std::vector<stdfs::path>> chosen) {
            if (!chosen) {
                responder->reject(chosen.error());
            } else if (chosen->empty()) {
                // An empty choice means the user cancelled, and the page gets null rather than an
                // error.
                responder->resolve(json(nullptr));
            } else {
                responder->resolve(answer(std::move(*chosen)));
            }
        });
    };
    // Already on the main thread the dialog is shown directly; from another thread it is queued,
    // and show returns without waiting.
    if (app.on_main_thread()) {
        run();
    } else if (auto posted = app.post_to_main(std::move(run)); !posted) {
        responder->reject(posted.error());
    }
}

void DialogService::save(CommandRequest& request) {
    PluginArgs args(request);
    auto options = args.object("options");
    if (!options) {
        request.responder.reject(options.error());
        return;
    }
    auto dialog = save_dialog_request(*options, default_download_dir());
    if (!dialog) {
        request.responder.reject(dialog.error());
        return;
    }
    // Copied for the callback, which can run after request is gone.
    auto app = request.app;
    show(request, std::move(*dialog), [app](std::vector<stdfs::path> chosen) {
        if (auto* files = app.service<FileSystemService>()) {
            // Granted before the path is returned, so the page does not learn the path ahead of
            // the grant.
            files->grant(chosen.front());
        }
        return path_text(chosen.front());
    });
}

void DialogService::open(CommandRequest& request) {
    PluginArgs args(request);
    auto options = args.object("options");
    if (!options) {
        request.responder.reject(options.error());
        return;
    }
    auto dialog = open_dialog_request(*options);
    if (!dialog) {
        request.responder.reject(dialog.error());
        return;
    }
    // Read out now, because dialog is moved from on the next line.
    const bool multiple = dialog->multiple;
    show(request, std::move(*dialog), [multiple](std::vector<stdfs::path> chosen) {
        // The shape follows the option, not the number chosen: with multiple set, a single file
        // still comes back as a list of one.
        if (!multiple) {
            return path_text(chosen.front());
        }
        json paths = json::array();
        for (const auto& path : chosen) {
            paths.push_back(path_text(path));
        }
        return paths;
    });
}

// An empty optional means the user cancelled; an error means the dialog could not be shown or its
// choice could not be used.
Result<std::optional<stdfs::path>> DialogService::pick_folder(const AppHandle& app, const std::string& title,
                                                              const std::string& parent_label,
                                                              const std::optional<stdfs::path>& start) const {
    if (!m_backend) {
        return error("no dialogs on this system");
    }
    // The dialog needs the main loop to run, so waiting for it on that thread would block forever.
    if (app.on_main_thread()) {
        return error("the folder dialog cannot wait on the main thread");
    }
    FileDialogRequest dialog;
    dialog.kind = FileDialogRequest::Kind::open_folder;
    dialog.title = title;
    dialog.parent_label = parent_label;
    // A start that is not an existing absolute folder is ignored rather than reported.
    if (start && is_folder(*start)) {
        dialog.folder = *start;
    }
    using Answer = Result<std::optional<stdfs::path>>;
    // Shared for the same reason as the responder in show: a promise cannot be copied, but the
    // callback holding it must be.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto answer = promise->get_future();
    auto backend = m_backend;
    auto posted = app.post_to_main([promise, backend, app, dialog = std::move(dialog)]() mutable {
        backend->show(app, std::move(dialog), [promise](Result<std::vector<stdfs::path>> chosen) {
            if (!chosen) {
                promise->set_value(std::move(chosen).take_error());
            } else {
                promise->set_value(chosen->empty() ? std::optional<stdfs::path>()
                                                   : std::optional<stdfs::path>(chosen->front()));
            }
        });
    });
    if (!posted) {
        return std::move(posted).take_error();
    }
    try {
        return answer.get();
    } catch (const std::future_error&) {
        // The main loop ended before the dialog closed.
        return error(kLoopClosedText);
    }
}

} // namespace vv::fw
