/*
 * Turns single keys of a call's arguments into C++ values or rejection texts. The public reads all
 * start in lookup, which keeps three outcomes apart: an error for a bytes payload, a null pointer
 * for an absent key, and a pointer to the value found. Required reads answer a null pointer with
 * the missing-key text, while optional reads turn it, or a JSON null, into an empty optional. A
 * value of the wrong kind ends in mismatch. Nothing is consumed, so a key can be read again and in
 * any order.
 */
#include "lib/commands/arg_reader.hpp"

namespace vv::commands {
namespace {

// Supplies the "found" half of a type mismatch. Only the kind goes into the text, so a wrongly
// typed secret is not echoed back to the page.
std::string kind_of(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_unsigned:
        return "an integer";
    // The signed type also holds non-negative numbers when the JSON was built in code, so the sign
    // picks the phrase: -3 is "a negative integer", 3 is "an integer".
    case json::value_t::number_integer:
        return value.get<std::int64_t>() < 0 ? "a negative integer" : "an integer";
    case json::value_t::number_float:
        return "a floating point number";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

constexpr std::string_view kString = "a string";
constexpr std::string_view kUnsigned = "an unsigned 64-bit integer";
constexpr std::string_view kBoolean = "a boolean";
constexpr std::string_view kStringArray = "an array of strings";

// Accepts whole numbers only and converts nothing else: 5 passes, while -1, 5.0 and "5" all give
// nullopt.
std::optional<std::uint64_t> as_unsigned(const json& value) {
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as signed, 18446744073709551615 would turn into -1 and be refused.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    // Values built in code rather than parsed are signed even when they are not negative.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    return std::nullopt;
}

} // namespace

Error ArgReader::invalid(std::string_view key, const std::string& reason) const {
    return error("invalid args `" + std::string(key) + "` for command `" + std::string(m_command) +
                 "`: " + reason);
}

Error ArgReader::missing(std::string_view key) const {
    return invalid(key, "command " + std::string(m_command) + " missing required key " + std::string(key));
}

// For example, a string under `approve` in work_decide gives "invalid args `approve` for command
// `work_decide`: invalid type: a string, expected a boolean".
Error ArgReader::mismatch(std::string_view key, const json& found, std::string_view expected) const {
    return invalid(key, "invalid type: " + kind_of(found) + ", expected " + std::string(expected));
}

Result<const json*> ArgReader::lookup(std::string_view key) const {
    // A bytes payload has no keys, so this fails optional reads too instead of passing as
    // "absent".
    if (std::holds_alternative<fw::RawBody>(m_args)) {
        return invalid(key, "command " + std::string(m_command) + " expected a value for key " +
                                std::string(key) + " but the IPC call used a bytes payload");
    }
    const json& object = std::get<json>(m_args);
    if (!object.is_object()) {
        return static_cast<const json*>(nullptr);
    }
    auto it = object.find(key);
    // The pointer leads into m_args and is valid only as long as those arguments are. A null
    // pointer here is still a successful Result, so callers test the Result first and the pointer
    // second.
    return it == object.end() ? nullptr : &*it;
}

Result<std::string> ArgReader::string(std::string_view key) const {
    auto found = lookup(key);
    if (!found)
        return std::move(found).take_error();
    if (!*found)
        return missing(key);
    // A JSON null counts as present here: it is reported as "invalid type: null", not as a missing
    // key.
    if (!(*found)->is_string())
        return mismatch(key, **found, kString);
    return (*found)->get<std::string>();
}

Result<std::optional<std::string>> ArgReader::optional_string(std::string_view key) const {
    auto found = lookup(key);
    if (!found)
        return std::move(found).take_error();
    if (!*found || (*found)->is_null())
        return std::optional<std::string>();
    if (!(*found)->is_string())
        return mismatch(key, **found, kString);
    return std::optional<std::string>((*found)->get<std::string>());
}

Result<std::uint64_t> ArgReader::unsigned_integer(std::string_view key) const {
    auto found = lookup(key);
    if (!found)
        return std::move(found).take_error();
    if (!*found)
        return missing(key);
    auto value = as_unsigned(**found);
    if (!value)
        return mismatch(key, **found, kUnsigned);
    return *value;
}

Result<std::optional<std::uint64_t>> ArgReader::optional_unsigned_integer(std::string_view key) const {
    auto found = lookup(key);
    if (!found)
        return std::move(found).take_error();
    if (!*found || (*found)->is_null())
        return std::optional<std::uint64_t>();
    auto value = as_unsigned(**found);
    if (!value)
        return mismatch(key, **found, kUnsigned);
    return std::optional<std::uint64_t>(*value);
}

Result<bool> ArgReader::boolean(std::string_view key) const {
    auto found = lookup(key);
    if (!found)
        return std::move(found).take_error();
    if (!*found)
        return missing(key);
    if (!(*found)->is_boolean())
        return mismatch(key, **found, kBoolean);
    return (*found)->get<bool>();
}

Result<std::vector<std::string>> ArgReader::string_array(std::string_view key) const {
    auto found = lookup(key);
    if (!found)
        return std::move(found).take_error();
    if (!*found)
        return missing(key);
    if (!(*found)->is_array())
        return mismatch(key, **found, kStringArray);
    std::vector<std::string> items;
    items.reserve((*found)->size());
    for (const auto& item : **found) {
        // The text describes the first bad item, not the array: ["a", 3] gives "invalid type: an
        // integer, expected a string". An empty array is accepted and gives an empty vector.
        if (!item.is_string())
            return mismatch(key, item, kString);
        items.push_back(item.get<std::string>());
    }
    return items;
}

} // namespace vv::commands
