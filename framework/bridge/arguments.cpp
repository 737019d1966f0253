/*
 * Turns one named member of a call's arguments into a typed value, or into the rejection text for
 * the page. The extractors share find_member, which tells apart a payload without members (an
 * error), an absent member (a null pointer) and a present one (a pointer into the call's own
 * JSON). They then check the JSON type, and invalid_args wraps the reason with key and command.
 * Nothing is kept between calls, and the values handed back are copies that do not depend on the
 * call.
 */
#include "framework/bridge/arguments.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

namespace framework {
namespace {

constexpr std::string_view expected_string = "a string";
constexpr std::string_view expected_i64 = "i64";

std::string invalid_args(const Invoke& invoke, std::string_view key, std::string_view reason) {
    std::string text = "invalid args `";
    text.append(key).append("` for command `").append(invoke.command).append("`: ").append(reason);
    return text;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
    std::string text = "command ";
    text.append(command).append(" missing required key ").append(key);
    return text;
}

std::string bytes_payload_reason(std::string_view command, std::string_view key) {
    std::string text = "command ";
    text.append(command)
        .append(" expected a value for key ")
        .append(key)
        .append(" but the IPC call used a bytes payload");
    return text;
}

// For a value of the wrong JSON kind; invalid_value_reason is for the right kind outside the
// accepted range.
std::string invalid_type_reason(const Json& value, std::string_view expected) {
    std::string text = "invalid type: ";
    text.append(describe_json_value(value)).append(", expected ").append(expected);
    return text;
}

std::string invalid_value_reason(const Json& value, std::string_view expected) {
    std::string text = "invalid value: ";
    text.append(describe_json_value(value)).append(", expected ").append(expected);
    return text;
}

// The shortest digits that read back as the same double, in positional form, with ".0" on a whole
// number: 2^64 is "18446744073709552000.0", 1e-7 is "0.0000001".
std::string format_floating_point(double value) {
    // NaN and the infinities must leave here, because their text has no exponent for the parsing
    // below to find.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // signbit also sees the sign of a negative zero, which a comparison with 0 would miss, so -0.0
    // is written "-0.0". The digits below come from the absolute value.
    std::string text = std::signbit(value) ? "-" : "";
    if (value == 0) return text + "0.0";

    // to_chars without a precision gives the shortest round-trip digits: "d.ddde+XX".
    char buffer[64];
    // The shortest form needs at most 17 digits, a point and an exponent such as "e-308", so 64
    // characters are enough and the error code is not looked at.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');

    // Dropping the point leaves only the significant digits: 2.5 arrives as "2.5e+00" and becomes
    // "25" with exponent 0.
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c != '.') digits += c;
    }
    std::string_view exponent_text = scientific.substr(e + 1);
    const bool negative_exponent = exponent_text.front() == '-';
    // from_chars does not accept a plus sign, so the sign is taken off first and applied
    // afterwards.
    if (exponent_text.front() == '-' || exponent_text.front() == '+') exponent_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    if (negative_exponent) exponent = -exponent;

    // The value is 0.<digits> times ten to the power `point`; it is always written positionally,
    // however large or small, as the JSON reader's own description of a number does.
    const int point = exponent + 1;
    const int length = static_cast<int>(digits.size());
    // All digits lie before the point. For 2^64 there are 17 digits and the exponent is 19, so
    // point is 20 and three zeros fill the gap.
    if (point >= length) {
        text += digits;
        text.append(static_cast<std::size_t>(point - length), '0');
        text += ".0";
    } else if (point > 0) {
        // The point falls inside the digits: 2.5 has point 1 and two digits, giving "2", "." and
        // "5".
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(point));
    } else {
        // The value is below one. For 1e-7 the exponent is -7 and point is -6, so six zeros stand
        // between "0." and the digit 1.
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
    }
    return text;
}

// The member named `key`; nullptr when there is none (arguments that are not an object have no
// members). A bytes payload has no members to read and is refused.
Result<const Json*> find_member(const Invoke& invoke, std::string_view key) {
    const Json* arguments = std::get_if<Json>(&invoke.body);
    if (arguments == nullptr) {
        return fail(invalid_args(invoke, key, bytes_payload_reason(invoke.command, key)));
    }
    // A null pointer is a successful result here, so callers must test the Result first and the
    // pointer second.
    if (!arguments->is_object()) return nullptr;
    const auto member = arguments->find(key);
    if (member == arguments->end()) return nullptr;
    // The address is that of the element inside the call's body, so it is valid only while that
    // body stays unchanged.
    return &*member;
}

}  // namespace

std::string describe_json_value(const Json& value) {
    using Type = Json::value_t;
    switch (value.type()) {
        case Type::null:
        case Type::discarded:
            return "null";
        case Type::boolean:
            return value.get<bool>() ? "boolean `true`" : "boolean `false`";
        // Signed and unsigned integers are read through their own types, so numbers above the
        // signed 64-bit maximum keep their value in the text.
        case Type::number_integer:
            return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case Type::number_unsigned:
            return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case Type::number_float:
            return "floating point `" + format_floating_point(value.get<double>()) + "`";
        case Type::string:
            return "string " + to_json_text(value);
        case Type::array:
            return "sequence";
        case Type::object:
            return "map";
        case Type::binary:
            return "byte array";
    }
    return "null";
}

Result<std::string> extract_text_argument(const Invoke& invoke, std::string_view key) {
    const auto member = find_member(invoke, key);
    if (!member) return fail(member.error());
    // Only an absent member counts as missing. A member that is present but null goes on to the
    // type check and is refused as "invalid type: null".
    if (*member == nullptr) {
        return fail(invalid_args(invoke, key, missing_key_reason(invoke.command, key)));
    }
    const Json& value = **member;
    if (!value.is_string()) {
        return fail(invalid_args(invoke, key, invalid_type_reason(value, expected_string)));
    }
    return value.get<std::string>();
}

Result<std::optional<std::string>> extract_optional_text_argument(const Invoke& invoke,
                                                                   std::string_view key) {
    const auto member = find_member(invoke, key);
    if (!member) return fail(member.error());
    // The pointer test must come first, since is_null is called through that pointer.
    if (*member == nullptr || (*member)->is_null()) return std::optional<std::string>();
    const Json& value = **member;
    if (!value.is_string()) {
        return fail(invalid_args(invoke, key, invalid_type_reason(value, expected_string)));
    }
    return std::optional<std::string>(value.get<std::string>());
}

Result<std::int64_t> extract_i64_argument(const Invoke& invoke, std::string_view key) {
    const auto member = find_member(invoke, key);
    if (!member) return fail(member.error());
    if (*member == nullptr) {
        return fail(invalid_args(invoke, key, missing_key_reason(invoke.command, key)));
    }
    const Json& value = **member;
    // is_number_integer is true for unsigned numbers too, so this branch has to come first;
    // otherwise a number above the signed range would be converted without the check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // 9223372036854775807 is accepted; 9223372036854775808 is an integer but does not fit, so
        // it is refused as an invalid value and not as an invalid type.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return fail(invalid_args(invoke, key, invalid_value_reason(value, expected_i64)));
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    // A whole number written with a fraction ends up here as well: 5.0 is refused as "floating
    // point `5.0`".
    return fail(invalid_args(invoke, key, invalid_type_reason(value, expected_i64)));
}

}  // namespace framework
