// Choosing, forgetting and asking about approved project folders.

#include "code/code_commands.hpp"
#include "code/code_roots.hpp"
#include "code/confinement.hpp"
#include "code/path_components.hpp"
#include "core/os_error.hpp"

namespace vv::code {
namespace fs = std::filesystem;

Result<json> code_pick_project(CodeState& state, const std::string& window_label,
                               const std::optional<std::string>& suggested, const FolderDialog& pick_folder) {
    if (window_label != kMainWindowLabel) {
        return error(kMainWindowOnlyText);
    }
    FolderDialogRequest request{kPickDialogTitle, window_label, std::nullopt};
    // The suggestion only chooses where the dialog opens; an unusable one is dropped without an
    // error.
    if (suggested && suggested->find('\0') == std::string::npos && is_folder(*suggested)) {
        request.start_folder = fs::path(*suggested);
    }
    auto chosen = pick_folder(request);
    if (!chosen) {
        return std::move(chosen).take_error();
    }
    // No choice was made, which is answered with null rather than an error.
    if (!chosen->has_value()) {
        return json(nullptr);
    }
    // The canonical path is what gets approved, because check_approved compares canonical paths
    // with the entries.
    const Canonical canonical = canonicalize((*chosen)->native());
    if (!canonical.ok()) {
        return error(os_error_text(canonical.error));
    }
    if (!is_folder(canonical.path)) {
        return error(kPickFolderText);
    }
    // "/" has a single component and each absolute path lies inside it, so approving it would open
    // the whole disk.
    if (path_components(canonical.path.native()).size() <= 1) {
        return error(kPickRootText);
    }
    if (auto approved = approve_root(state.roots, canonical.path); !approved) {
        return std::move(approved).take_error();
    }
    return json(strip_verbatim_prefix(canonical.path.native()));
}

Result<json> code_forget_project(CodeState& state, const std::string& root) {
    // A folder that no longer exists is compared as given. A NUL is never canonicalised: the system would
    // look at the shorter path before it.
    fs::path target(root);
    if (const Canonical canonical = canonicalize(root); canonical.ok()) {
        target = canonical.path;
    }
    auto locked = lock_roots(state.roots);
    if (!locked) {
        return std::move(locked).take_error();
    }
    RootList& list = locked->list();
    // Matches by components, so a trailing slash makes no difference. Only the same folder is
    // removed: forgetting "/a" leaves an approved "/a/b" in place.
    const auto removed = std::erase_if(list, [&](const fs::path& entry) { return same_path(entry, target); });
    // Nothing changed, so the file is not rewritten, and forgetting an unknown folder succeeds.
    if (removed == 0) {
        return json(nullptr);
    }
    if (auto saved = save_roots(locked->file, list); !saved) {
        return std::move(saved).take_error();
    }
    return json(nullptr);
}

Result<json> code_project_approved(CodeState& state, const std::string& root) {
    // Each failure reads as false, including a list that could not be loaded.
    return json(check_approved(state.roots, root).ok());
}

} // namespace vv::code
