#pragma once
// Opens a web address in the user's default browser (GIO's default handler for the address).

#include "framework/core/result.hpp"

#include <string_view>

namespace framework {

Result<void> open_in_default_browser(std::string_view url);

}  // namespace framework
