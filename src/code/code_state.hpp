#pragma once
// The managed state of the Vorn Code services: the approved project folders and the table of running
// commands, each behind its own lock.

#include "core/poisonable.hpp"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vv::code {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

struct CodeState {
    // No list until the first use reads code-roots.json.
    Poisonable<std::optional<std::vector<std::filesystem::path>>> roots;
    // Cancel flags by run id; a cancel may arrive before its run registers.
    Poisonable<std::map<std::string, CancelFlag>> runs;
};

} // namespace vv::code
