/*
 * The interface thread queues drawings, a single pool task runs them in turn, and each result is
 * posted back as a queued call to TakeView or TakeFinished. The mutex guards just the queue and
 * the busy flag; the running list, the finishing picture and the serials are left to the interface
 * thread. Cancelling sets a flag and no more: a cancelled picture still passes through the queue
 * and is dropped on its return.
 */
#include "shell/picture_scheduler.h"

#include "render/picture_pool.h"

#include <QCoreApplication>

// One drawing at a time: a newer view cancels the one under way, which then ends at its next
// step.
PictureScheduler::PictureScheduler() = default;

PictureScheduler::~PictureScheduler() {
    for (const auto& picture : running) {
        picture->cancel = true;
    }
    CancelFinishing();
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return !busy; });
}

void PictureScheduler::RunQueue() {
    for (;;) {
        std::function<void()> drawing;
        {
            // Finding the queue empty and clearing busy share one lock, so Start either adds its
            // drawing before this check or sees busy false and starts a new task; no drawing is
            // stranded.
            const std::lock_guard<std::mutex> lock(mutex);
            if (queue.empty()) {
                busy = false;
                idle.notify_all();
                return;
            }
            drawing = std::move(queue.front());
            queue.pop_front();
        }
        drawing();
    }
}

std::shared_ptr<ScheduledPicture> PictureScheduler::Make(const FractalInputs& inputs,
                                                         const PictureKey& key) {
    auto picture = std::make_shared<ScheduledPicture>();
    picture->inputs = inputs;
    // The flag lives in the picture itself, which the queued function co-owns, so the pointer
    // holds for as long as the drawing runs.
    picture->inputs.cancel = &picture->cancel;
    picture->key = key;
    return picture;
}

void PictureScheduler::DrawLater(const FractalInputs& inputs, const PictureKey& key) {
    for (const auto& picture : running) {
        picture->cancel = true;
    }
    CancelFinishing();
    const auto picture = Make(inputs, key);
    picture->serial = ++pendingSerial;
    running.push_back(picture);
    Start(picture, &viewPictures, &PictureScheduler::TakeView);
}

void PictureScheduler::FinishLater(const FractalInputs& inputs, const PictureKey& key) {
    CancelFinishing();
    finishing = Make(inputs, key);
    Start(finishing, &finishedPictures, &PictureScheduler::TakeFinished);
}

void PictureScheduler::CancelFinishing() {
    if (finishing) {
        finishing->cancel = true;
        finishing.reset();
    }
}

void PictureScheduler::Start(
    const std::shared_ptr<ScheduledPicture>& picture, FractalPicture* keeping,
    void (PictureScheduler::*take)(const std::shared_ptr<ScheduledPicture>&)) {
    const std::lock_guard<std::mutex> lock(mutex);
    queue.push_back([this, picture, keeping, take] {
        // A picture cancelled while still queued is not drawn, yet it is handed back so that
        // TakeView can take it off the running list.
        if (!picture->cancel.load()) {
            picture->drawn = keeping != nullptr
                                 ? keeping->Draw(picture->inputs, picture->image)
                                 : FractalPicture::DrawOnce(picture->inputs, picture->image);
        }
        // The scheduler outlives its drawings: its destructor waits for them.
        QMetaObject::invokeMethod(
            this, [this, picture, take] { (this->*take)(picture); }, Qt::QueuedConnection);
    });
    if (!busy) {
        busy = true;
        PicturePool().start([this] { RunQueue(); });
    }
}

void PictureScheduler::TakeView(const std::shared_ptr<ScheduledPicture>& picture) {
    std::erase(running, picture);
    // With views 1 and 2 asked for, picture 1 is dropped here as 1 != 2, and Pending stays true
    // until 2 arrives.
    if (picture->serial != pendingSerial) {
        return; // a newer view is on its way
    }
    shownSerial = picture->serial;
    emit ViewDrawn(picture);
}

void PictureScheduler::TakeFinished(const std::shared_ptr<ScheduledPicture>& picture) {
    if (picture != finishing) {
        return; // cancelled: the window has drawn something else since
    }
    finishing.reset();
    emit FinishedDrawn(picture);
}

void PictureScheduler::Wait(bool finished) {
    // A picture handed on may start its finishing, which is waited for in turn.
    do {
        {
            std::unique_lock<std::mutex> lock(mutex);
            idle.wait(lock, [this] { return !busy; });
        }
        // Delivers the posted results without an event loop, so Wait must be called on the
        // scheduler's own thread.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (Pending() || (finished && finishing != nullptr));
}
