#pragma once
// The Linux badge: the launcher-entry "Update" signal on the session bus, naming the program's
// desktop entry, with the count and whether it is visible. Docks that show badges listen for it.
// Thread: main thread.

#include "framework/core/badge_setter.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace framework {

inline constexpr std::string_view launcher_entry_interface = "com.canonical.Unity.LauncherEntry";
inline constexpr std::string_view launcher_entry_signal = "Update";
inline constexpr std::string_view launcher_entry_object_path = "/com/quarlent/desktop/LauncherEntry";

class LauncherEntryBadge final : public BadgeSetter {
public:
    // desktop_entry: the desktop file's name, such as "com.quarlent.desktop.desktop".
    explicit LauncherEntryBadge(std::string desktop_entry);
    Result<void> set_badge(std::optional<std::int64_t> count) override;

private:
    std::string app_uri_;
    // The session bus, held from the first use on: a connection let go at once could be closed
    // before it has sent the signal.
    struct Connection;
    std::shared_ptr<Connection> connection_;
};

}  // namespace framework
