#include "framework/plugins/stock_plugins.hpp"

namespace framework {

// The dialog, notification, file-system and process facilities have files of their own.

}  // namespace framework
