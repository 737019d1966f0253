#include "framework/plugins/stock_plugins.hpp"

namespace framework {

std::unique_ptr<Plugin> make_dialog_plugin() { return std::make_unique<UnbuiltPlugin>("dialog"); }
std::unique_ptr<Plugin> make_notification_plugin() { return std::make_unique<UnbuiltPlugin>("notification"); }
std::unique_ptr<Plugin> make_fs_plugin() { return std::make_unique<UnbuiltPlugin>("fs"); }
std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<UnbuiltPlugin>("process"); }
std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UnbuiltPlugin>("updater"); }

}  // namespace framework
