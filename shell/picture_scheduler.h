// Draws a fractal view's pictures off the interface thread: the newest view asked for, one
// drawing at a time on the program's pool of threads, with older drawings cancelled; and the finished picture of the one
// shown, drawn after it and kept for deeper depths that draw the same figure.
#pragma once

#include "fractals/draw_fractal.h"
#include "render/fractal_picture.h"

#include <QImage>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <atomic>
#include <memory>
#include <vector>

// What a picture of a window is drawn from: equal keys give equal pictures.
struct PictureKey {
    FractalScene scene; // with the depth drawn
    int width = 0;
    int height = 0;
    bool draws = false;
    bool operator==(const PictureKey&) const = default;
};

// A picture drawn off the interface thread, with what it was drawn from. The inputs hold their
// own scene, so the drawing reads nothing the window may change meanwhile.
struct ScheduledPicture {
    long long serial = 0;
    FractalInputs inputs;
    PictureKey key;
    std::atomic<bool> cancel{false};
    QImage image;
    FractalDrawn drawn;
};

class PictureScheduler : public QObject {
    Q_OBJECT
public:
    PictureScheduler();
    // Cancels what is under way and waits for it.
    ~PictureScheduler() override;

    // Starts drawing the inputs; every drawing under way is cancelled, and only the newest one is
    // handed on, by ViewDrawn.
    void DrawLater(const FractalInputs& inputs, const PictureKey& key);
    // Starts the finished drawing of the picture just shown (any earlier one is cancelled); handed
    // on by FinishedDrawn unless cancelled since.
    void FinishLater(const FractalInputs& inputs, const PictureKey& key);
    void CancelFinishing();
    // Whether a drawing of the view is under way, and whether a finished picture is.
    bool Pending() const { return pendingSerial != shownSerial; }
    bool Finishing() const { return finishing != nullptr; }
    // Waits until the newest view is drawn and handed on, and its finished picture too where
    // `finished`.
    void Wait(bool finished = true);

signals:
    void ViewDrawn(const std::shared_ptr<ScheduledPicture>& picture);
    void FinishedDrawn(const std::shared_ptr<ScheduledPicture>& picture);

private:
    static std::shared_ptr<ScheduledPicture> Make(const FractalInputs& inputs,
                                                  const PictureKey& key);
    // Draws it on the scheduler's thread, through `keeping` (which keeps the figure for the next)
    // where given, and hands it to `take` on the interface thread.
    void Start(const std::shared_ptr<ScheduledPicture>& picture, FractalPicture* keeping,
               void (PictureScheduler::*take)(const std::shared_ptr<ScheduledPicture>&));
    void TakeView(const std::shared_ptr<ScheduledPicture>& picture);
    void TakeFinished(const std::shared_ptr<ScheduledPicture>& picture);

    // The drawings to run, one after the other on the program's pool; whether they are running.
    std::deque<std::function<void()>> queue;
    bool busy = false;
    std::mutex mutex;
    std::condition_variable idle;
    // Runs the queue's drawings until it is empty.
    void RunQueue();
    long long pendingSerial = 0;
    long long shownSerial = 0;
    std::vector<std::shared_ptr<ScheduledPicture>> running;
    std::shared_ptr<ScheduledPicture> finishing;
    // Both keep the figure for deeper depths that draw the same (one thread uses them).
    FractalPicture viewPictures;
    FractalPicture finishedPictures;
};
