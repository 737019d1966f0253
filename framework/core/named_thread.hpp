#pragma once
// A thread with a name and a stack size of its own, for work that needs more stack than a default
// thread (building the application context). Thread: any.

#include "framework/core/result.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace framework {

class NamedThread {
public:
    NamedThread(NamedThread&&) noexcept;
    NamedThread& operator=(NamedThread&&) noexcept;
    ~NamedThread();

    // Waits for the routine to end. True when it returned, false when it ended by an exception.
    bool join();

private:
    friend Result<NamedThread> spawn_named_thread(const std::string&, std::size_t, std::function<void()>);
    struct State;
    explicit NamedThread(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Starts the routine on a new thread with the given stack size; fails with the system's error text.
Result<NamedThread> spawn_named_thread(const std::string& name, std::size_t stack_size, std::function<void()> routine);

}  // namespace framework
