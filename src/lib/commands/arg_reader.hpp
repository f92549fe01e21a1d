#pragma once
// Reads a command's JSON arguments by key, with the framework's argument errors. Each read answers the value
// or the whole rejection text: "invalid args `key` for command `name`: reason". The texts name the key and
// the command and the kind of value found, never the value itself.

#include "core/result.hpp"
#include "framework/command.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::commands {

class ArgReader {
public:
    ArgReader(std::string_view command, const fw::CommandArgs& args) : m_command(command), m_args(args) {}

    Result<std::string> string(std::string_view key) const;
    Result<std::optional<std::string>> optional_string(std::string_view key) const;
    // A JSON number without fraction or exponent, 0 to 18446744073709551615.
    Result<std::uint64_t> unsigned_integer(std::string_view key) const;
    Result<std::optional<std::uint64_t>> optional_unsigned_integer(std::string_view key) const;
    Result<bool> boolean(std::string_view key) const;
    Result<std::vector<std::string>> string_array(std::string_view key) const;

private:
    // The value under the key; nullptr when absent (or when the arguments are not an object); an error for a
    // bytes payload.
    Result<const json*> lookup(std::string_view key) const;
    Error invalid(std::string_view key, const std::string& reason) const;
    Error missing(std::string_view key) const;
    Error mismatch(std::string_view key, const json& found, std::string_view expected) const;

    std::string_view m_command;
    const fw::CommandArgs& m_args;
};

} // namespace vv::commands
