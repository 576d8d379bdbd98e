#include "render/picture_pool.h"

#include "render/fractal_picture.h"

#include <algorithm>
#include <mutex>
#include <vector>

QThreadPool& PicturePool() {
    // Qt's own pool, which the application stops with itself, with threads enough for a
    // picture's tiles on every core and a few more for the works that wait on them meanwhile.
    QThreadPool* const pool = QThreadPool::globalInstance();
    static std::once_flag sized;
    std::call_once(sized, [pool] {
        pool->setMaxThreadCount(
            std::max(pool->maxThreadCount(), std::max(FractalPicture::UsableCores(), 8) + 4));
    });
    return *pool;
}

PoolTask::PoolTask(std::function<void()> work) : state(std::make_shared<State>()) {
    state->work = std::move(work);
    runnable = QRunnable::create([shared = state] {
        shared->work();
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->done = true;
        }
        shared->finished.notify_all();
    });
    PicturePool().start(runnable); // the pool deletes it once it has run it
}

PoolTask::~PoolTask() {
    Wait();
}

void PoolTask::Wait() {
    if (waited) {
        return;
    }
    waited = true;
    // Not started yet: ours again, done here.
    if (PicturePool().tryTake(runnable)) {
        runnable->run();
        delete runnable;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    state->finished.wait(lock, [this] { return state->done; });
}

void RunInParts(int count, const std::function<void(int)>& part) {
    std::vector<std::unique_ptr<PoolTask>> others;
    for (int i = 1; i < count; ++i) {
        others.push_back(std::make_unique<PoolTask>([&part, i] { part(i); }));
    }
    if (count > 0) {
        part(0);
    }
    for (const std::unique_ptr<PoolTask>& other : others) {
        other->Wait();
    }
}
