// The program's one pool of threads for pictures: a picture's tiles and rows, the bands of a
// poster and their encoding, a film's frames and their encoding, exports and the measurement
// lab's work all run on it, and no drawing starts a thread of its own. Work on the pool that
// waits for parts of its own takes back the parts the pool has not started and does them
// itself, so that waiting never needs a free thread, however many such works run at once. It is
// Qt's global pool, which the application stops before it goes, taking what the threads keep
// (their fonts) with them.
#pragma once

#include <QThreadPool>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

QThreadPool& PicturePool();

// Work handed to the pool at once, and waited for: by Wait, or when it goes.
class PoolTask {
public:
    explicit PoolTask(std::function<void()> work);
    ~PoolTask();
    PoolTask(const PoolTask&) = delete;
    PoolTask& operator=(const PoolTask&) = delete;

    // Returns once the work is done: done here, where the pool has not started it yet.
    void Wait();

private:
    // Shared with the pool's copy of the work, so that either side may end first.
    struct State {
        std::function<void()> work;
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    std::shared_ptr<State> state;
    // The pool's, once it has started it; ours again where we take it back. Only compared.
    QRunnable* runnable = nullptr;
    bool waited = false;
};

// Runs part(0) .. part(count - 1), part 0 on this thread and the others on the pool, and returns
// once all are done.
void RunInParts(int count, const std::function<void(int)>& part);
