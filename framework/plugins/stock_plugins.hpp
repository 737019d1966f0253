#pragma once
// The stock facilities that the program adds to its builder. Their commands arrive with later work;
// until then each knows no command, so a granted call is answered "Command <name> not found".

#include "framework/core/plugin.hpp"

#include <memory>

namespace framework {

std::unique_ptr<Plugin> make_dialog_plugin();
std::unique_ptr<Plugin> make_notification_plugin();
std::unique_ptr<Plugin> make_fs_plugin();
std::unique_ptr<Plugin> make_process_plugin();
std::unique_ptr<Plugin> make_updater_plugin();

}  // namespace framework
