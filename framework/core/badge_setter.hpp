#pragma once
// A number on the program's launcher icon (the window badge). The platform's comes from
// platform_badge_setter: on Linux the launcher-entry signal on the session bus, which docks read
// (framework/linux/launcher_badge.hpp).
// Thread: main thread.

#include "framework/core/result.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace framework {

class BadgeSetter {
public:
    virtual ~BadgeSetter() = default;
    // count present: show it; absent: remove the badge.
    virtual Result<void> set_badge(std::optional<std::int64_t> count) = 0;
};

// This platform's badge for the program whose desktop entry is `desktop_entry` (such as
// "com.quarlent.desktop.desktop").
std::unique_ptr<BadgeSetter> platform_badge_setter(std::string desktop_entry);

}  // namespace framework
