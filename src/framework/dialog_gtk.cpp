// The native file choosers (GtkFileChooserNative: the desktop portal's where there is one), modal to the
// calling window.
#include "framework/dialog_service.hpp"
#include "framework/host_gtk.hpp"

#include <cctype>

namespace vv::fw {
namespace {

// State of one open dialog, allocated in show and freed by on_response. Its reference keeps the
// native chooser alive once show has returned.
struct PendingDialog {
    GObjectPtr<GtkFileChooserNative> dialog;
    DialogAnswer done;
};

// The chooser hands over both the list and a reference to each file in it, so both are released.
struct GSListDeleter {
    void operator()(GSList* list) const { g_slist_free_full(list, g_object_unref); }
};

// One file without a local path fails the whole answer, so the caller does not get a partial
// selection.
Result<std::vector<std::filesystem::path>> chosen_paths(GtkFileChooser* chooser) {
    std::unique_ptr<GSList, GSListDeleter> files(gtk_file_chooser_get_files(chooser));
    std::vector<std::filesystem::path> paths;
    for (GSList* item = files.get(); item; item = item->next) {
        GCharPtr path(g_file_get_path(G_FILE(item->data)));
        if (!path) {
            return error("the chosen file is not on this computer");
        }
        paths.emplace_back(path.get());
    }
    return paths;
}

void on_response(GtkNativeDialog* native, gint response, gpointer data) {
    std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
    // Lifetime: the dialog's last reference goes with `pending`, after this handler.
    g_signal_handlers_disconnect_by_data(native, data);
    // Cancelling or closing the dialog is not an error: it answers with an empty list, which the
    // service turns into null for the page.
    if (response != GTK_RESPONSE_ACCEPT) {
        pending->done(std::vector<std::filesystem::path>{});
        return;
    }
    pending->done(chosen_paths(GTK_FILE_CHOOSER(native)));
}

std::string upper(std::string text) {
    for (auto& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Has no fields of its own, so several dialogs can be open at once, each with its own
// PendingDialog.
class GtkDialogs final : public DialogBackend {
public:
    void show(const AppHandle& app, FileDialogRequest request, DialogAnswer done) override {
        GtkWindow* parent = nullptr;
        // With another kind of host, or a label that names no window, parent stays null and the
        // dialog opens without being modal.
        if (auto host = std::dynamic_pointer_cast<GtkHost>(app.core().host)) {
            if (NativeWindow* window = host->find(request.parent_label)) {
                parent = window->window;
            }
        }
        GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
        // The underscore in a label marks the next letter as its keyboard mnemonic.
        const char* accept = "_Abrir";
        if (request.kind == FileDialogRequest::Kind::save) {
            action = GTK_FILE_CHOOSER_ACTION_SAVE;
            accept = "_Guardar";
        } else if (request.kind == FileDialogRequest::Kind::open_folder) {
            action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
            accept = "_Escolher";
        }
        // The constructor returns a reference that the caller owns, so it is adopted rather than
        // counted again.
        auto dialog = GObjectPtr<GtkFileChooserNative>::adopt(
            gtk_file_chooser_native_new(request.title.c_str(), parent, action, accept, "_Cancelar"));
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), parent != nullptr);
        gtk_file_chooser_set_local_only(chooser, TRUE);
        gtk_file_chooser_set_select_multiple(chooser, request.multiple);
        if (request.kind == FileDialogRequest::Kind::save) {
            gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
            if (request.file_name) {
                gtk_file_chooser_set_current_name(chooser, request.file_name->c_str());
            }
        }
        if (request.folder) {
            gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
        }
        for (const auto& filter : request.filters) {
            GtkFileFilter* made = gtk_file_filter_new();
            gtk_file_filter_set_name(made, filter.name.c_str());
            for (const auto& ext : filter.extensions) {
                if (ext == "*") {
                    gtk_file_filter_add_pattern(made, "*");
                } else {
                    // Patterns are matched with regard to case, so both spellings are added: "pdf"
                    // gives "*.pdf" and "*.PDF", while a mixed "*.Pdf" is not covered.
                    gtk_file_filter_add_pattern(made, ("*." + ext).c_str());
                    gtk_file_filter_add_pattern(made, ("*." + upper(ext)).c_str());
                }
            }
            // The chooser takes the filter's floating reference.
            gtk_file_chooser_add_filter(chooser, made);
        }
        // Ownership passes to the signal handler through the raw pointer; on_response takes it
        // back into a unique_ptr.
        auto* pending = new PendingDialog{dialog, std::move(done)};
        g_signal_connect(dialog.get(), "response", G_CALLBACK(on_response), pending);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog.get()));
    }
};

} // namespace

std::shared_ptr<DialogBackend> gtk_dialog_backend() {
    return std::make_shared<GtkDialogs>();
}

} // namespace vv::fw
