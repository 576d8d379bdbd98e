// An animation of a fractal window written to a film: each frame's scene drawn as the window
// would draw it at the film's size (see ScaledInputs), colour and all, and handed to the
// encoder while the next frame is drawn.
#pragma once

#include "document/picture_export.h"
#include "document/video_writer.h"
#include "fractals/animation.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

struct AnimationWritten {
    bool written = false;
    bool cancelled = false;
    QString error; // why nothing was written
    int frames = 0;
    double drawingMs = 0.0;      // drawing the frames, all told
    double slowestFrameMs = 0.0; // the longest one frame's drawing took
    double encodingMs = 0.0;     // encoding and writing them, all told
};

// Writes the whole animation to the path, in the format its name ends in; nothing is left there
// unless every frame was written. `cancel` may be set from another thread; `progress` is told
// the frames done of all.
AnimationWritten ExportAnimation(const FractalInputs& window, const AnimationPlan& plan, QSize size,
                                 const QString& path, const std::atomic<bool>& cancel,
                                 const PictureProgress& progress = {});
