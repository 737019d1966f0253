#pragma once
// One JSON type for the whole shell. The ordered variant keeps object members in insertion order,
// because records sent to the page list their keys in a fixed order.

#include <nlohmann/json.hpp>

namespace framework {
using Json = nlohmann::ordered_json;
}
