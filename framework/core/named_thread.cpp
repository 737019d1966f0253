/*
 * Runs a routine on a POSIX thread with a chosen stack size and tells whether it returned
 * normally. Owner and thread share one State on the heap, whose address stays the same when the
 * NamedThread is moved. The thread sets returned and the owner reads it after pthread_join, which
 * orders the two without a lock.
 */
#include "framework/core/named_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace framework {

struct NamedThread::State {
    pthread_t thread{};
    std::string name;
    std::function<void()> routine;
    bool returned = false;
    bool joined = false;
};

NamedThread::NamedThread(std::unique_ptr<State> state) : state_(std::move(state)) {}
NamedThread::NamedThread(NamedThread&&) noexcept = default;
NamedThread& NamedThread::operator=(NamedThread&&) noexcept = default;

// A moved-from object has no state and nothing to wait for. Otherwise destruction blocks until the
// routine ends.
NamedThread::~NamedThread() {
    if (state_ && !state_->joined) join();
}

// Joining a POSIX thread twice is undefined, so later calls skip the wait and repeat the first
// result. The object must not have been moved from.
bool NamedThread::join() {
    if (!state_->joined) {
        pthread_join(state_->thread, nullptr);
        state_->joined = true;
    }
    return state_->returned;
}

Result<NamedThread> spawn_named_thread(const std::string& name, std::size_t stack_size, std::function<void()> routine) {
    auto state = std::make_unique<NamedThread::State>();
    state->name = name.substr(0, 15);  // the kernel keeps 15 characters of a thread name
    state->routine = std::move(routine);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, stack_size);
    if (error == 0) {
        error = pthread_create(
            &state->thread, &attributes,
            [](void* data) -> void* {
                auto* thread_state = static_cast<NamedThread::State*>(data);
                pthread_setname_np(pthread_self(), thread_state->name.c_str());
                // An exception that left the start function would end the whole program, so a
                // std::exception is printed here and returned stays false.
                try {
                    thread_state->routine();
                    thread_state->returned = true;
                } catch (const std::exception& failure) {
                    std::fputs(failure.what(), stderr);
                    std::fputc('\n', stderr);
                }
                return nullptr;
            },
            state.get());
    }
    pthread_attr_destroy(&attributes);
    // The pthread calls return the error number instead of setting errno, so it goes to strerror
    // directly.
    if (error != 0) return fail(std::strerror(error));
    return NamedThread(std::move(state));
}

}  // namespace framework
