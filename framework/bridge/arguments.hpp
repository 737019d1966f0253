#pragma once
// Reading the arguments of a command call by key, for the program's own commands.
// Each reader returns the value or the whole rejection text for the page:
// "invalid args `<key>` for command `<command>`: <reason>".
// Thread: any; the readers only look at the call.

#include "framework/core/invoke.hpp"
#include "framework/core/json.hpp"
#include "framework/core/result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// What arrived, as the rejection reasons name it: "null", "boolean `true`", "integer `5`",
// "floating point `2.5`", "string \"a\"", "sequence" or "map".
std::string describe_json_value(const Json& value);

// A JSON string member; the empty string included.
Result<std::string> extract_text_argument(const Invoke& invoke, std::string_view key);

// A JSON string member, or none when the member is missing or null.
Result<std::optional<std::string>> extract_optional_text_argument(const Invoke& invoke,
                                                                   std::string_view key);

// A JSON integer member (no fraction, no exponent) within the signed 64-bit range.
Result<std::int64_t> extract_i64_argument(const Invoke& invoke, std::string_view key);

}  // namespace framework
