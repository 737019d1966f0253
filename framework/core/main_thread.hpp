#pragma once
// Posting work to the main thread, which runs the GTK event loop and owns every window, web view and
// web-view request. Anything that touches them from a runtime worker goes through here.

#include <functional>

namespace framework {

// Runs the task on the main thread's loop: soon, in order with other posted tasks. Any thread.
void post_to_main(std::function<void()> task);

}  // namespace framework
