// Smooth edges: the figure drawn twice finer each way and laid back, each window pixel the mean
// of its four; boxes along the axes covered by area at the picture's own size.
#include "render/picture_parts.h"

#include "render/fractal_picture.h"

#include "fractals/kinds.h"

#include <limits>
#include <mutex>
#include <vector>

namespace {

// How many times finer each way a figure with smooth edges is drawn: twice (five shades of
// coverage for a line a pixel wide) while the finer picture stays within kMostFinePixels, and
// not at all for pictures so large that even that would not fit.
constexpr int kFiner = 2;
constexpr long long kMostFinePixels = 1LL << 26;

// The finer pictures not in use, each left clear by the laying back that used it last, for the
// next smooth drawing of their size: a few, of a large window's size at most, rather than one
// kept for each thread that ever drew.
class FinePictures {
public:
    // A finer picture of the size, and whether it is clear already.
    QImage Take(QSize size, bool& clear) {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->size() == size) {
                QImage image = std::move(*it);
                kept.erase(it);
                clear = true;
                return image;
            }
        }
        clear = false;
        return QImage(size, QImage::Format_ARGB32);
    }

    // Keeps a picture left clear, while there is room.
    void Give(QImage image) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (image.sizeInBytes() <= kMostKeptBytes) {
            if (kept.size() >= kMostKept) {
                kept.erase(kept.begin());
            }
            kept.push_back(std::move(image));
        }
    }

private:
    static constexpr std::size_t kMostKept = 2;
    static constexpr qsizetype kMostKeptBytes = 64LL << 20;
    std::mutex mutex;
    std::vector<QImage> kept;
};

FinePictures& Kept() {
    static FinePictures pictures;
    return pictures;
}

} // namespace

// Draws the figure of the inputs with smooth edges over the image, whose first pixel is the
// picture's point `corner`: drawn finer and laid back.
FractalDrawn DrawSmoothFigure(const FractalInputs& inputs, QImage& image, CPoint corner,
                              int cores) {
    const auto hard = [&] {
        return DrawInTiles(image, inputs,
                           FractalPicture::TilesFor(image.width(), image.height(), cores), 0xff,
                           nullptr, 1, corner);
    };
    if (!FractalPicture::SmoothEdges(inputs)) {
        return hard();
    }
    // Boxes along the axes are covered by area at the picture's own size.
    if (CoversByArea(inputs)) {
        return DrawInTiles(image, inputs,
                           FractalPicture::TilesFor(image.width(), image.height(), cores), 0xff,
                           nullptr, 1, corner, true);
    }
    FractalInputs fineInputs = inputs;
    fineInputs.finer = kFiner;
    // As much more work as the finer picture has more pixels.
    constexpr long long kArea = kFiner * kFiner;
    fineInputs.workBudget = inputs.workBudget > std::numeric_limits<long long>::max() / kArea
                                ? std::numeric_limits<long long>::max()
                                : inputs.workBudget * kArea;
    // Whether every pixel of it is clear, as laying it back leaves it.
    bool fineClear = false;
    QImage fine = Kept().Take(QSize(image.width() * kFiner, image.height() * kFiner), fineClear);
    if (fine.isNull()) {
        return hard();
    }
    if (!fineClear) {
        fine.fill(0);
    }
    // Each part drawn as large as it is at the window's size, at its finer place.
    const FractalDrawn drawn =
        DrawInTiles(fine, fineInputs, FractalPicture::TilesFor(fine.width(), fine.height(), cores),
                    0xff, nullptr, kFiner, CPoint{corner.x * kFiner, corner.y * kFiner});
    LayFineFigureOver(fine, image);
    Kept().Give(std::move(fine));
    return drawn;
}

bool FractalPicture::SmoothEdges(const FractalInputs& inputs) {
    const long long pixels =
        static_cast<long long>(std::max(inputs.windowWidth, 0)) * std::max(inputs.windowHeight, 0);
    return inputs.scene.colours.smooth && pixels * kFiner * kFiner <= kMostFinePixels;
}
