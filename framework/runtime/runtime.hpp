#pragma once
// The asynchronous runtime: a fixed pool of workers for short tasks and a growing pool of blocking
// workers for tasks that wait (sockets, child processes, disk). It is created on first use and lives
// until the process exits; nothing joins its threads, so a task still running at exit simply ends.
// Thread: spawn() and spawn_blocking() may be called from any thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace framework {

class Runtime {
public:
    static constexpr std::size_t max_blocking_workers = 512;

    // The process's runtime, created by the first call.
    static Runtime& instance();

    // Runs a short task on one of the workers.
    void spawn(std::function<void()> task);
    // Runs a task that may wait for a long time on a blocking worker; a new worker is started when
    // none is idle, up to max_blocking_workers, after which tasks queue.
    void spawn_blocking(std::function<void()> task);

    std::size_t worker_count() const { return worker_count_; }

    // Workers for a processor count that the system may not know (0): one per processor, at least one.
    static std::size_t workers_for(unsigned hardware_concurrency) {
        return hardware_concurrency == 0 ? 1 : hardware_concurrency;
    }

    explicit Runtime(std::size_t workers);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::function<void()>> tasks;
    };

    void run_worker();
    void run_blocking_worker();

    std::size_t worker_count_;
    Queue tasks_;
    Queue blocking_;
    std::size_t blocking_workers_ = 0;  // guarded by blocking_.mutex
    std::size_t idle_blocking_ = 0;     // guarded by blocking_.mutex
};

}  // namespace framework
