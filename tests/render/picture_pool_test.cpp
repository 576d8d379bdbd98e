// The one pool of threads: works on it that wait for parts of their own end even when they fill
// every thread of the pool, since a waiting work does the parts the pool has not started.
#include "render/picture_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

TEST(PicturePool, WorksThatFillThePoolAndWaitForTheirPartsEnd) {
    const int works = PicturePool().maxThreadCount() * 2;
    std::atomic<int> parts{0};
    // Run from a thread of the test's own, so that a pool that waits forever fails the test at
    // its deadline; the threads it holds would hold the program too, which then ends at once.
    std::promise<void> ended;
    std::thread([&parts, &ended, works] {
        std::vector<std::unique_ptr<PoolTask>> tasks;
        for (int w = 0; w < works; ++w) {
            tasks.push_back(std::make_unique<PoolTask>([&parts] {
                RunInParts(8, [&parts](int) { parts.fetch_add(1); });
            }));
        }
        for (const std::unique_ptr<PoolTask>& task : tasks) {
            task->Wait();
        }
        ended.set_value();
    }).detach();
    if (ended.get_future().wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the pool's works waited for each other";
        std::fflush(stdout);
        std::_Exit(1);
    }
    EXPECT_EQ(parts.load(), works * 8);
}

TEST(PicturePool, ATaskIsDoneOnceWhetherThePoolOrTheWaiterDoesIt) {
    std::atomic<int> runs{0};
    {
        std::vector<std::unique_ptr<PoolTask>> tasks;
        for (int i = 0; i < 200; ++i) {
            tasks.push_back(std::make_unique<PoolTask>([&runs] { runs.fetch_add(1); }));
        }
        // Half waited for, half left to their end.
        for (int i = 0; i < 100; ++i) {
            tasks[static_cast<std::size_t>(i)]->Wait();
        }
    }
    EXPECT_EQ(runs.load(), 200);
}
