#pragma once
// Reading the arguments of a stock command. Failures read like those of the program's own
// commands: "invalid args `<key>` for command `<command>`: <reason>", with the command part of
// the name (the text after "|").
// Thread: any; the readers only look at the call.

#include "framework/core/invoke.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace framework::plugin_arguments {

std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason);

// The member `key` of the arguments object (or of `object` when given); nullptr when it is
// missing or null.
const Json* member(const Invoke& invoke, std::string_view key);
const Json* member_of(const Json& object, std::string_view key);

Result<std::string> text(const Invoke& invoke, std::string_view command, std::string_view key);
Result<std::optional<std::string>> optional_text(const Invoke& invoke, std::string_view command,
                                                 std::string_view key);
Result<std::uint32_t> u32(const Invoke& invoke, std::string_view command, std::string_view key);
Result<double> number(const Invoke& invoke, std::string_view command, std::string_view key);
// An object member, by reference (a value is never copied: copying recurses once per level); an
// empty object when it is missing or null.
Result<std::reference_wrapper<const Json>> optional_object(const Invoke& invoke, std::string_view command,
                                                           std::string_view key);

// A member of a record inside the arguments (such as options.title); `key` names the record's
// member in failure texts as "<record>.<member>".
Result<std::optional<std::string>> optional_text_in(const Json& record, std::string_view command,
                                                    std::string_view record_name, std::string_view key);
Result<bool> flag_in(const Json& record, std::string_view command, std::string_view record_name,
                     std::string_view key, bool fallback);

// The failure text of the first failed result, or nullptr when all succeeded.
template <class... Results>
const std::string* first_error(const Results&... results) {
    const std::string* error = nullptr;
    ((error = error ? error : results.ok() ? nullptr : &results.error()), ...);
    return error;
}

}  // namespace framework::plugin_arguments
