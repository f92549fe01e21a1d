#pragma once
// The native dialogs service: the page's save and open dialogs ("plugin:dialog|save", "plugin:dialog|open")
// and the folder picker of the project commands. The dialogs are always built on the main thread; the GTK
// file choosers are in dialog_gtk.cpp. No GTK here.
//
// A path the save dialog answers is granted to the file-system service for one write. Test builds answer from
// VADIVARI_TEST_DIALOG instead of showing anything: a JSON array of answers taken in order, each null
// (cancelled), a path or a list of paths.

#include "core/json.hpp"
#include "framework/service.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vv::fw {

struct DialogFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct FileDialogRequest {
    enum class Kind { save, open_file, open_folder };
    Kind kind = Kind::save;
    std::string title;
    // The calling window, which the dialog is modal to.
    std::string parent_label;
    // Where the dialog opens; none leaves it to the system.
    std::optional<std::filesystem::path> folder;
    // Save: the proposed file name.
    std::optional<std::string> file_name;
    std::vector<DialogFilter> filters;
    bool multiple = false;
};

// The chosen paths; none when the user cancelled.
using DialogAnswer = std::function<void(Result<std::vector<std::filesystem::path>> chosen)>;

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Main thread. `done` runs exactly once, on the main thread, when the dialog closes.
    virtual void show(const AppHandle& app, FileDialogRequest request, DialogAnswer done) = 0;
};

// The GTK file choosers (GtkFileChooserNative).
std::shared_ptr<DialogBackend> gtk_dialog_backend();

// The requests the page's options ask for. A bare default file name opens the save dialog in `downloads`.
Result<FileDialogRequest> save_dialog_request(const json& options, const std::filesystem::path& downloads);
Result<FileDialogRequest> open_dialog_request(const json& options);

class DialogService : public Service {
public:
    explicit DialogService(std::shared_ptr<DialogBackend> backend = nullptr);

    std::string_view name() const override { return "dialog"; }
    Status setup(const AppHandle& app, PluginCommands& commands) override;

    // The project picker's folder dialog: blocks the calling (pool) thread until the dialog closes and
    // answers the chosen folder, none when cancelled, or an error. Never call it on the main thread.
    Result<std::optional<std::filesystem::path>>
    pick_folder(const AppHandle& app, const std::string& title, const std::string& parent_label,
                const std::optional<std::filesystem::path>& start) const;

private:
    void save(CommandRequest& request);
    void open(CommandRequest& request);
    void show(CommandRequest& request, FileDialogRequest dialog,
              std::function<json(std::vector<std::filesystem::path>)> answer);

    std::shared_ptr<DialogBackend> m_backend;
};

} // namespace vv::fw
