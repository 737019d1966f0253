// The asynchronous runtime and the start-up thread: the sizes they promise.

#include "framework/core/named_thread.hpp"
#include "framework/runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

TEST(Runtime, HasOneWorkerPerProcessorAndOneWhenTheCountIsUnknown) {
    EXPECT_EQ(framework::Runtime::workers_for(0), 1u);
    EXPECT_EQ(framework::Runtime::workers_for(1), 1u);
    EXPECT_EQ(framework::Runtime::workers_for(12), 12u);
}

// More waiting tasks than the blocking pool may hold: at most 512 run at once, the rest wait their
// turn, and every one of them runs.
TEST(Runtime, BlockingPoolGrowsToItsLimitThenQueues) {
    // A runtime is never destroyed (its workers outlive every caller), so the test leaks its own.
    auto& runtime = *new framework::Runtime(1);
    constexpr int tasks = 600;
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int most_running = 0;
    int finished = 0;
    bool released = false;
    for (int i = 0; i < tasks; ++i) {
        runtime.spawn_blocking([&] {
            std::unique_lock lock(mutex);
            ++running;
            most_running = std::max(most_running, running);
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            --running;
            ++finished;
            changed.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return running == 512; }));
        released = true;
        changed.notify_all();
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return finished == tasks; }));
    }
    EXPECT_EQ(most_running, 512);
}

TEST(NamedThread, RunsWithTheStackItAskedForAndTellsAFailedRoutineApart) {
    std::size_t stack = 0;
    auto thread = framework::spawn_named_thread("gen_app_context", 8 * 1024 * 1024, [&] {
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
    });
    ASSERT_TRUE(thread.ok());
    EXPECT_TRUE(thread->join());
    EXPECT_GE(stack, 8u * 1024 * 1024);

    auto failing = framework::spawn_named_thread("failing", 64 * 1024, [] { throw std::runtime_error("broken"); });
    ASSERT_TRUE(failing.ok());
    EXPECT_FALSE(failing->join());
}

}  // namespace
