#pragma once
// Takes a call whose invoke key matched through the gate to its handler, and answers the calls that
// go no further. Thread: main thread.

#include "framework/core/invoke.hpp"

namespace framework {

class Application;

void route_call(Application& app, Invoke& invoke);

}  // namespace framework
