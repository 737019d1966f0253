#pragma once
// Keeps an exception from leaving a place where nothing above could handle it: a runtime task, a
// task posted to the main loop, a callback of the window system. An escaped exception there would
// end the whole program; here it ends only the one piece of work, with one line on standard error.
// Thread: any.

#include <exception>
#include <iostream>
#include <string_view>
#include <utility>

namespace framework {

// Runs the work; an exception it throws is written on standard error as "<where> failed: <what>"
// and goes no further. True when the work ended without one.
template <class Work>
bool contain_failure(std::string_view where, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& error) {
        std::cerr << where << " failed: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << where << " failed" << std::endl;
    }
    return false;
}

}  // namespace framework
