#pragma once
// JSON in and out of the shell. Every dump goes through dump_json so that invalid UTF-8 (file names, process
// output, page text) becomes U+FFFD instead of an exception that would leave a call unanswered.

#include <nlohmann/json.hpp>
#include <string>

namespace vv {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

inline std::string dump_json(const json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
inline std::string dump_json(const ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace vv
