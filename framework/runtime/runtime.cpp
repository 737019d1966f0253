/*
 * Runs queued functions on detached threads, in two pools that each have their own queue and
 * mutex. Short tasks go to a fixed set of workers that loop without end; waiting tasks go to
 * workers started on demand, which leave after an idle spell. Both kinds take the oldest task
 * under the mutex and run it with the mutex released.
 */
#include "framework/runtime/runtime.hpp"

#include "framework/core/contain_failure.hpp"

#include <chrono>
#include <utility>

namespace framework {

namespace {
// A blocking worker that has had nothing to do for this long ends, so that a burst of waits does
// not leave hundreds of idle threads behind.
constexpr auto blocking_idle_timeout = std::chrono::seconds(10);
}  // namespace

Runtime& Runtime::instance() {
    // Deliberately leaked: workers may still run while the process exits.
    static Runtime* runtime = new Runtime(workers_for(std::thread::hardware_concurrency()));
    return *runtime;
}

Runtime::Runtime(std::size_t workers) : worker_count_(workers) {
    for (std::size_t i = 0; i < worker_count_; ++i) {
        std::thread([this] { run_worker(); }).detach();
    }
}

void Runtime::spawn(std::function<void()> task) {
    {
        std::lock_guard lock(tasks_.mutex);
        tasks_.tasks.push_back(std::move(task));
    }
    tasks_.ready.notify_one();
}

void Runtime::spawn_blocking(std::function<void()> task) {
    bool start_worker = false;
    {
        std::lock_guard lock(blocking_.mutex);
        blocking_.tasks.push_back(std::move(task));
        // Queued tasks are compared with idle workers because a notified worker counts as idle
        // until it wakes: with one idle, a first task gives 1 < 1 and notifies, a second gives 1 <
        // 2 and starts a thread.
        if (idle_blocking_ < blocking_.tasks.size() && blocking_workers_ < max_blocking_workers) {
            ++blocking_workers_;
            start_worker = true;
        }
    }
    if (start_worker) {
        std::thread([this] { run_blocking_worker(); }).detach();
    } else {
        blocking_.ready.notify_one();
    }
}

void Runtime::run_worker() {
    for (;;) {
        // Declared inside the loop so that a finished task's captures are released before the next
        // wait.
        std::function<void()> task;
        {
            std::unique_lock lock(tasks_.mutex);
            tasks_.ready.wait(lock, [this] { return !tasks_.tasks.empty(); });
            task = std::move(tasks_.tasks.front());
            tasks_.tasks.pop_front();
        }
        contain_failure("a runtime task", task);
    }
}

void Runtime::run_blocking_worker() {
    std::unique_lock lock(blocking_.mutex);
    for (;;) {
        ++idle_blocking_;
        bool has_task = blocking_.ready.wait_for(lock, blocking_idle_timeout,
                                                 [this] { return !blocking_.tasks.empty(); });
        --idle_blocking_;
        // False only if the queue is still empty at the time-out; the mutex is held, so no task
        // can slip in before the worker is uncounted.
        if (!has_task) {
            --blocking_workers_;
            return;
        }
        auto task = std::move(blocking_.tasks.front());
        blocking_.tasks.pop_front();
        lock.unlock();
        contain_failure("a blocking task", task);
        lock.lock();
    }
}

}  // namespace framework
