#include "framework/core/main_thread.hpp"

#include "framework/core/contain_failure.hpp"

#include <glib.h>

#include <memory>

// The main thread runs GLib's default main context, where GTK's loop turns.

namespace framework {

void post_to_main(std::function<void()> task) {
    auto* owned = new std::function<void()>(std::move(task));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            contain_failure("a task on the main loop", *static_cast<std::function<void()>*>(data));
            return G_SOURCE_REMOVE;
        },
        owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace framework
