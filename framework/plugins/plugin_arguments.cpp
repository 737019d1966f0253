/*
 * Reads typed values out of the JSON arguments of a command call. The readers look their key up
 * through member or member_of, which turn a missing key and a JSON null alike into nullptr, and
 * they check the JSON type before converting, so a value of another type becomes a failure text.
 * On nullptr the required readers fail, while the optional ones return an empty value or the
 * caller's fallback. All failure texts are put together by invalid_args.
 */
#include "framework/plugins/plugin_arguments.hpp"

#include "framework/bridge/arguments.hpp"

#include <limits>

namespace framework::plugin_arguments {

namespace {

// For command "ask" and key "message" the whole text is: invalid args `message` for command `ask`:
// command ask missing required key message.
std::string missing(std::string_view command, std::string_view key) {
    return invalid_args(command, key, "command " + std::string(command) + " missing required key " + std::string(key));
}

std::string wrong_type(std::string_view command, std::string_view key, const Json& value, std::string_view expected) {
    return invalid_args(command, key, "invalid type: " + describe_json_value(value) + ", expected " + std::string(expected));
}

std::string dotted(std::string_view record, std::string_view key) {
    return std::string(record) + "." + std::string(key);
}

}  // namespace

std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
    std::string text = "invalid args `";
    text.append(key).append("` for command `").append(command).append("`: ").append(reason);
    return text;
}

const Json* member_of(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(std::string(key));
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

const Json* member(const Invoke& invoke, std::string_view key) {
    // The body is a variant; when it holds something other than JSON there is no member to find,
    // so a required key is then reported as missing.
    const Json* arguments = std::get_if<Json>(&invoke.body);
    return arguments ? member_of(*arguments, key) : nullptr;
}

Result<std::string> text(const Invoke& invoke, std::string_view command, std::string_view key) {
    const Json* value = member(invoke, key);
    if (!value) return fail(missing(command, key));
    if (!value->is_string()) return fail(wrong_type(command, key, *value, "a string"));
    return value->get<std::string>();
}

Result<std::optional<std::string>> optional_text(const Invoke& invoke, std::string_view command,
                                                 std::string_view key) {
    const Json* value = member(invoke, key);
    if (!value) return std::optional<std::string>();
    if (!value->is_string()) return fail(wrong_type(command, key, *value, "a string"));
    return std::optional<std::string>(value->get<std::string>());
}

Result<std::uint32_t> u32(const Invoke& invoke, std::string_view command, std::string_view key) {
    const Json* value = member(invoke, key);
    if (!value) return fail(missing(command, key));
    // The integer test comes first, so a number stored as floating point is refused even when it
    // is whole. The sign is tested before the unsigned read, where -1 would turn into a huge
    // value. 4294967295 is accepted; 4294967296 and -1 are refused.
    if (!value->is_number_integer() || value->get<std::int64_t>() < 0 ||
        value->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        return fail(wrong_type(command, key, *value, "u32"));
    }
    return static_cast<std::uint32_t>(value->get<std::uint64_t>());
}

Result<double> number(const Invoke& invoke, std::string_view command, std::string_view key) {
    const Json* value = member(invoke, key);
    if (!value) return fail(missing(command, key));
    if (!value->is_number()) return fail(wrong_type(command, key, *value, "a number"));
    return value->get<double>();
}

Result<std::reference_wrapper<const Json>> optional_object(const Invoke& invoke, std::string_view command,
                                                           std::string_view key) {
    static const Json empty = Json::object();
    const Json* value = member(invoke, key);
    if (!value) return std::cref(empty);
    if (!value->is_object()) return fail(wrong_type(command, key, *value, "a map"));
    return std::cref(*value);
}

Result<std::optional<std::string>> optional_text_in(const Json& record, std::string_view command,
                                                    std::string_view record_name, std::string_view key) {
    const Json* value = member_of(record, key);
    if (!value) return std::optional<std::string>();
    if (!value->is_string()) return fail(wrong_type(command, dotted(record_name, key), *value, "a string"));
    return std::optional<std::string>(value->get<std::string>());
}

Result<bool> flag_in(const Json& record, std::string_view command, std::string_view record_name,
                     std::string_view key, bool fallback) {
    const Json* value = member_of(record, key);
    if (!value) return fallback;
    // A value of the wrong type is a failure and does not fall back. The string from dotted lives
    // until the end of the whole statement, so passing it on as a view is fine.
    if (!value->is_boolean()) return fail(wrong_type(command, dotted(record_name, key), *value, "a boolean"));
    return value->get<bool>();
}

}  // namespace framework::plugin_arguments
