#pragma once
// The stock facilities that the program adds to its builder: file dialogs, notifications, the file
// system, the process, and the updater (added by the setup hook when it is configured).
// Thread: made on the main thread before the build; their commands arrive on the main thread.

#include "framework/core/plugin.hpp"

#include <memory>

namespace framework {

class AdmittedPaths;
class FileDialogs;
class Notifier;

std::unique_ptr<Plugin> make_dialog_plugin();
std::unique_ptr<Plugin> make_notification_plugin();
std::unique_ptr<Plugin> make_fs_plugin();
std::unique_ptr<Plugin> make_process_plugin();
std::unique_ptr<Plugin> make_updater_plugin();

// The same facilities over given backends (nullptr: the platform's, from the application's host). A
// dialog adds what the user picks to `admitted`, and the file system reaches only what `admitted`
// holds, so the two share one set.
std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<FileDialogs> dialogs, std::shared_ptr<AdmittedPaths> admitted);
std::unique_ptr<Plugin> make_fs_plugin(std::shared_ptr<AdmittedPaths> admitted);
std::unique_ptr<Plugin> make_notification_plugin(std::shared_ptr<Notifier> notifier);

}  // namespace framework
