#pragma once
// One JSON type for the whole shell. The ordered variant keeps object members in insertion order,
// because records sent to the page list their keys in a fixed order.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace framework {

using Json = nlohmann::ordered_json;

// The JSON text of a value, for the page. It never throws: text that is not valid UTF-8 (a file
// name in Latin-1, bytes from the network) has each invalid sequence replaced by U+FFFD.
inline std::string to_json_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// How deeply the arrays and objects of a value from outside (a call's arguments) may nest. Copying,
// comparing and writing a value recurses once per level, so an unbounded depth would let one call
// exhaust the stack.
inline constexpr std::size_t max_json_depth = 64;

struct BoundedJson {
    Json value;             // discarded when the text is not JSON
    bool too_deep = false;  // an array or object lay deeper than the limit and was left out
};

// Reads JSON text without exceptions and without recursion. An array or object nested deeper than
// `max_depth` levels is left out of the value (its members are never built) and `too_deep` is set,
// so the caller can refuse the whole text while it still knows what the outer levels said.
inline BoundedJson parse_json_within(std::string_view text, std::size_t max_depth = max_json_depth) {
    BoundedJson parsed;
    auto keep = [&](int depth, Json::parse_event_t event, Json&) {
        bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && static_cast<std::size_t>(depth) >= max_depth) {
            parsed.too_deep = true;
            return false;
        }
        return true;
    };
    parsed.value = Json::parse(text.begin(), text.end(), keep, false);
    return parsed;
}

// "nested deeper than 64 levels": why a value that parse_json_within cut short is refused.
inline std::string too_deep_text(std::size_t max_depth = max_json_depth) {
    return "nested deeper than " + std::to_string(max_depth) + " levels";
}

}  // namespace framework
