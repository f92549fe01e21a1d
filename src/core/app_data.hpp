#pragma once
// The application-data folder: $XDG_DATA_HOME/ai.kelvadore.chat, else $HOME/.local/share/ai.kelvadore.chat.
// It holds code-roots.json, the legacy device-token file and the web view's storage. One place computes it.

#include "core/result.hpp"

#include <filesystem>

namespace vv {

inline constexpr const char* kAppIdentifier = "ai.kelvadore.chat";

// Fails with "unknown path" when neither variable gives an absolute base.
Result<std::filesystem::path> app_data_dir();

} // namespace vv
