// What the coding workspace asks about this computer.

#include "code/code_commands.hpp"
#include "code/command_runner.hpp"
#include "core/utf8.hpp"

#include <cstdlib>

namespace vv::code {

Result<json> code_environment() {
    return json(find_bash().ok());
}

Result<ordered_json> code_computer_info() {
    std::string name = "O meu PC";
    for (const char* variable : {"COMPUTERNAME", "HOSTNAME"}) {
        // An empty value counts; one that is not UTF-8 does not.
        if (const char* value = std::getenv(variable); value && is_valid_utf8(value)) {
            name = value;
            break;
        }
    }
    ordered_json info;
    info["name"] = name;
    info["platform"] = "linux";
    return info;
}

} // namespace vv::code
