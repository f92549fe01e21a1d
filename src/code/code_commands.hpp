#pragma once
// The bodies of the Vorn Code commands. The dispatcher reads the typed arguments, calls the body on the
// thread the command belongs to (the run and the pick block, so they go on the pool) and turns the answer
// into the reply.

#include "code/code_state.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vv::code {

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kPickDialogTitle = "Escolhe a pasta do projeto";
inline constexpr const char* kMainWindowOnlyText = "Apenas a janela principal pode escolher projetos.";
inline constexpr const char* kPickFolderText = "Escolhe uma pasta.";
inline constexpr const char* kPickRootText = "Escolhe a pasta de um projeto, e não a raiz do disco.";

struct FolderDialogRequest {
    std::string title;
    // The calling window, which the dialog is modal to.
    std::string parent_label;
    // Only an existing folder; otherwise the dialog opens where the system chooses.
    std::optional<std::filesystem::path> start_folder;
};

// The framework's folder picker: blocks until it closes and answers the chosen folder, nothing when the user
// cancels, or an error text when the choice is not a local path.
using FolderDialog =
    std::function<Result<std::optional<std::filesystem::path>>(const FolderDialogRequest& request)>;

// → the chosen folder as text, or null. Blocks for the dialog; no lock is held meanwhile.
Result<json> code_pick_project(CodeState& state, const std::string& window_label,
                               const std::optional<std::string>& suggested, const FolderDialog& pick_folder);
// → null
Result<json> code_forget_project(CodeState& state, const std::string& root);
// → true or false; never an error.
Result<json> code_project_approved(CodeState& state, const std::string& root);

// → [{"name", "is_dir"}, ...] in the folder's own order.
Result<ordered_json> code_list_dir(CodeState& state, const std::string& root, const std::string& path);
// → the file's whole text.
Result<json> code_read_file(CodeState& state, const std::string& root, const std::string& path);
// → null
Result<json> code_write_file(CodeState& state, const std::string& root, const std::string& path,
                             const std::string& contents);

// → {"code", "stdout", "stderr", "timedOut", "cancelled"}. Blocks for the whole run.
Result<ordered_json> code_run_command(CodeState& state, const std::string& root, const std::string& command,
                                      const std::optional<std::string>& run_id,
                                      std::optional<std::uint64_t> timeout_ms);
// → null; never an error.
Result<json> code_cancel_command(CodeState& state, const std::string& run_id);
// → true or false
Result<json> code_environment();
// → {"name", "platform"}
Result<ordered_json> code_computer_info();

} // namespace vv::code
