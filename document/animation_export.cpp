/*
 * Draws an animation frame by frame and writes it to a film, with the drawing of one frame
 * overlapping the encoding of the one before. ExportAnimation checks the plan and the file's name,
 * opens the writer, then alternates between two pictures: frame i is drawn into one while a
 * PoolTask encodes frame i - 1 from the other. It waits for that task before starting the next,
 * which keeps the writes in order and the writer in the hands of one task at a time. Once the
 * writer is open, a cancelled or failed export ends in Abandon, and only a complete one reaches
 * Finish.
 */
#include "document/animation_export.h"

#include "fractals/kinds.h"
#include "render/fractal_picture.h"
#include "render/picture_pool.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The inputs of one frame's scene: the window's, at the film's size, finished.
FractalInputs FrameInputs(const FractalInputs& window, const FractalScene& scene, QSize size) {
    // The scene is replaced before the scaling, so the frame's own scene is what gets scaled and
    // finished. The copy carries the window's other inputs along, the cancel flag among them.
    FractalInputs inputs = window;
    inputs.scene = scene;
    return FinishedInputs(ScaledInputs(inputs, size));
}

// Lays `fade` of the second picture over the first, channel by channel.
void Blend(QImage& image, const QImage& over, double fade) {
    // The fade becomes a weight in 256ths, so that the mixing needs whole numbers only. A fade of
    // 0.25 gives 64; a channel of 200 under one of 100 then becomes (200 * 192 + 100 * 64 + 128)
    // >> 8 = 175.
    const int weight = static_cast<int>(fade * 256.0 + 0.5);
    for (int y = 0; y < image.height(); ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const auto* from = reinterpret_cast<const std::uint32_t*>(over.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Mixing equal channels gives the same value back at whatever weight, so skipping them
            // saves work and leaves the colour as it was.
            if (to[x] == from[x]) {
                continue;
            }
            std::uint32_t mixed = 0xff000000u;
            for (const int shift : {0, 8, 16}) {
                const int a = static_cast<int>((to[x] >> shift) & 0xff);
                const int b = static_cast<int>((from[x] >> shift) & 0xff);
                mixed |= static_cast<std::uint32_t>((a * (256 - weight) + b * weight + 128) >> 8)
                         << shift;
            }
            to[x] = mixed;
        }
    }
}

// Draws the frame shown onto the image.
bool DrawShown(const FractalInputs& window, const AnimationFrame& shown, QSize size,
               QImage& image) {
    const FractalDrawn drawn =
        FractalPicture::DrawOnce(FrameInputs(window, shown.scene, size), image);
    if (drawn.cancelled || image.isNull()) {
        return false;
    }
    if (shown.fadeTo) {
        QImage next;
        const FractalDrawn drawnNext =
            FractalPicture::DrawOnce(FrameInputs(window, *shown.fadeTo, size), next);
        if (drawnNext.cancelled || next.isNull()) {
            return false;
        }
        // Blend walks both pictures by the first one's width and height, so both must be drawn at
        // the same size with 32 bits a pixel.
        Blend(image, next, shown.fade);
    }
    return true;
}

bool SameFrame(const AnimationFrame& a, const AnimationFrame& b) {
    return a.scene == b.scene && a.fadeTo == b.fadeTo && a.fade == b.fade;
}

} // namespace

AnimationWritten ExportAnimation(const FractalInputs& window, const AnimationPlan& plan, QSize size,
                                 const QString& path, const std::atomic<bool>& cancel,
                                 const PictureProgress& progress) {
    AnimationWritten result;
    if (const std::optional<std::string> problem = AnimationProblem(window.scene, plan)) {
        result.error = QString::fromStdString(*problem);
        return result;
    }
    const std::optional<VideoFormat> format = VideoFormatOf(path);
    if (!format) {
        result.error = QStringLiteral("the film's name must end in .gif, .webm, .mp4 or .png");
        return result;
    }
    VideoWriter writer;
    if (!writer.Open(path, *format, size.width(), size.height(), plan.fps)) {
        result.error = writer.Error();
        return result;
    }
    FractalInputs inputs = window;
    inputs.cancel = &cancel;
    const int frames = FrameCount(plan);
    // Two pictures: one drawn while the other is encoded. A frame that shows what the one before
    // showed (a level held) is that picture again.
    std::array<QImage, 2> pictures;
    std::unique_ptr<PoolTask> encoding;
    bool encodedWell = true;
    std::optional<AnimationFrame> previous;
    double encodingMs = 0.0;
    // Waits for the frame before to be encoded; false if it could not be.
    const auto encoded = [&encoding, &encodedWell] {
        // The task is dropped once waited for, so a second call returns at once with the last
        // outcome. The flag is read only after the wait because the task writes it.
        if (encoding) {
            encoding->Wait();
            encoding.reset();
        }
        return encodedWell;
    };
    for (int i = 0; i < frames; ++i) {
        QImage& picture = pictures[static_cast<std::size_t>(i % 2)];
        const AnimationFrame shown = FrameOf(window.scene, plan, i);
        const auto start = std::chrono::steady_clock::now();
        bool drawn = true;
        if (previous && SameFrame(*previous, shown)) {
            // The other slot holds the frame before, which may still be being encoded. A deep copy
            // only reads it, and leaves the two slots with pixels of their own.
            picture = pictures[static_cast<std::size_t>((i + 1) % 2)].copy();
        } else {
            drawn = DrawShown(inputs, shown, size, picture);
        }
        const double ms = MsSince(start);
        result.drawingMs += ms;
        result.slowestFrameMs = std::max(result.slowestFrameMs, ms);
        previous = shown;
        // The wait comes first in the condition, so it happens even when the drawing failed or the
        // export was cancelled.
        if (!encoded() || !drawn || cancel.load()) {
            break;
        }
        if (picture.isNull()) {
            result.error = QStringLiteral("there is not enough memory for a frame");
            break;
        }
        // The task holds references to locals of this function and to one picture slot, so it must
        // be over before that slot is drawn into again or the function returns. Progress is
        // reported from within the task.
        encoding = std::make_unique<PoolTask>(
            [&writer, &picture, &progress, &encodingMs, &encodedWell, i, frames] {
                const auto begin = std::chrono::steady_clock::now();
                encodedWell = writer.Write(picture);
                encodingMs += MsSince(begin);
                if (encodedWell && progress) {
                    progress(i + 1, frames);
                }
            });
        // Counts frames handed to the encoder, not yet encoded ones; the outcome of the last is
        // learnt from the wait after the loop.
        result.frames = i + 1;
    }
    const bool lastEncoded = encoded();
    result.encodingMs = encodingMs;
    // Cancelling is looked at before failure, since a cancelled drawing also stops the loop early
    // and would otherwise be reported as a frame that could not be drawn.
    if (cancel.load()) {
        writer.Abandon();
        result.cancelled = true;
        return result;
    }
    if (result.frames < frames || !lastEncoded) {
        if (result.error.isEmpty()) {
            result.error = writer.Error().isEmpty() ? QStringLiteral("a frame could not be drawn")
                                                    : writer.Error();
        }
        writer.Abandon();
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    result.written = writer.Finish();
    result.encodingMs += MsSince(start);
    if (!result.written) {
        result.error = writer.Error();
    }
    return result;
}
