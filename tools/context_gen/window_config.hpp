#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace vvgen {

// Checks one configured window (every key present, nothing unknown, each of its type) and writes the C++
// statements that fill a vv::WindowConfig named `variable`. Throws with the key at fault.
std::string window_config_source(const nlohmann::ordered_json& window, const std::string& variable);

} // namespace vvgen
