#include "fractal_picture.h"

#include "image_dc.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Below this many pixels a figure is drawn on one thread: starting threads would cost more.
constexpr long long kTiledArea = 256LL * 256;
constexpr int kMostTiles = 8;

// Clears the upper halves of the vector registers that Qt's raster routines may leave dirty,
// which would slow the scalar code of the drawing that follows on some processors.
void LeaveWideVectorMode() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx")) {
        __asm__ __volatile__("vzeroupper" ::: "memory");
    }
#endif
}

// Makes the image blank at the size and format, allocating only when they change.
void Blank(QImage& image, int width, int height, QImage::Format format, std::uint32_t value) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (image.width() != width || image.height() != height || image.format() != format) {
        image = QImage(width, height, format);
    }
    if (!image.isNull()) {
        std::fill_n(reinterpret_cast<std::uint32_t*>(image.bits()),
                    static_cast<std::size_t>(image.bytesPerLine() / 4) * height, value);
    }
}

} // namespace

int FractalPicture::TilesFor(int width, int height) {
    if (static_cast<long long>(width) * height < kTiledArea) {
        return 1;
    }
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads, 1, std::min(kMostTiles, std::max(1, width / 64)));
}

namespace {

// Draws the inputs onto the image, shared out between threads in column tiles.
FractalDrawn DrawInTiles(QImage& image, const FractalInputs& inputs, int tiles) {
    LeaveWideVectorMode();
    if (tiles == 1) {
        ImageDC dc(image);
        return DrawFractal(dc, inputs);
    }
    std::vector<FractalDrawn> drawn(static_cast<std::size_t>(tiles));
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < tiles; ++i) {
            const int left = image.width() * i / tiles;
            const int right = image.width() * (i + 1) / tiles;
            workers.emplace_back([&image, &inputs, &drawn, i, left, right] {
                ImageDC dc(image, CRect{left, 0, right, image.height()});
                drawn[static_cast<std::size_t>(i)] = DrawFractal(dc, inputs);
            });
        }
    }
    FractalDrawn all = drawn.front();
    for (const FractalDrawn& tile : drawn) {
        all.budgetReached = all.budgetReached || tile.budgetReached;
        all.cancelled = all.cancelled || tile.cancelled;
        all.deepestLevel = std::max(all.deepestLevel, tile.deepestLevel);
        all.finer = all.finer || tile.finer;
    }
    return all;
}

// Draws the labels of the inputs onto the image around drawFigure(), which draws the figure and
// answers what it drew: before it in the window's own view, where the figure covers them, after
// it in any other, where they stay readable on top. Answers the labels' drawing with the
// figure's findings.
template <typename DrawFigureFn>
FractalDrawn WithLabels(const FractalInputs& inputs, QImage& image,
                        const DrawFigureFn& drawFigure) {
    FractalInputs labelsOnly = inputs;
    labelsOnly.drawFigure = false;
    FractalDrawn drawn;
    const auto drawLabels = [&] {
        ImageDC dc(image);
        drawn = DrawFractal(dc, labelsOnly);
    };
    if (!LabelsOnTop(inputs.view)) {
        drawLabels();
    }
    const FractalDrawn figureDrawn = drawFigure();
    if (LabelsOnTop(inputs.view)) {
        drawLabels();
    }
    drawn.customModelLoaded = figureDrawn.customModelLoaded;
    drawn.budgetReached = figureDrawn.budgetReached;
    drawn.cancelled = figureDrawn.cancelled;
    drawn.deepestLevel = figureDrawn.deepestLevel;
    drawn.finer = figureDrawn.finer;
    return drawn;
}

} // namespace

FractalDrawn FractalPicture::DrawFigure(const FractalInputs& inputs) {
    FractalInputs figureOnly = inputs;
    figureOnly.drawLabels = false;
    Blank(figure, inputs.windowWidth, inputs.windowHeight, QImage::Format_ARGB32, 0);
    lastTiles = TilesFor(figure.width(), figure.height());
    return DrawInTiles(figure, figureOnly, lastTiles);
}

FractalDrawn FractalPicture::DrawOnce(const FractalInputs& inputs, QImage& image) {
    Blank(image, inputs.windowWidth, inputs.windowHeight, QImage::Format_RGB32, 0xffffffffu);
    if (image.isNull()) {
        return {};
    }
    return WithLabels(inputs, image, [&] {
        FractalInputs figureOnly = inputs;
        figureOnly.drawLabels = false;
        return DrawInTiles(image, figureOnly, TilesFor(image.width(), image.height()));
    });
}

FractalDrawn FractalPicture::Draw(const FractalInputs& inputs, QImage& image) {
    Blank(image, inputs.windowWidth, inputs.windowHeight, QImage::Format_RGB32, 0xffffffffu);
    if (image.isNull()) {
        return {};
    }
    FigureKey key{std::string(inputs.typeKey),
                  inputs.line,
                  inputs.windowWidth,
                  inputs.windowHeight,
                  std::nullopt,
                  inputs.exact,
                  inputs.fine,
                  inputs.workBudget,
                  inputs.view};
    if (inputs.customModel != nullptr) {
        key.model = *inputs.customModel;
    }
    // The kept figure serves any depth down to which it was drawn, and any deeper one when
    // nothing of it reached its drawing level.
    const bool sameFigure =
        figureKey == key && !figureDrawn.budgetReached && !figureDrawn.cancelled &&
        (inputs.depth == figureDepth ||
         (figureDrawn.deepestLevel < figureDepth && inputs.depth > figureDrawn.deepestLevel));
    lastReused = sameFigure;
    if (!sameFigure) {
        figureDrawn = DrawFigure(inputs);
        figureKey = key;
        figureDepth = inputs.depth;
    }

    return WithLabels(inputs, image, [&] {
        LeaveWideVectorMode();
        // The kept figure laid over what the image holds.
        for (int y = 0; y < image.height(); ++y) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(figure.constScanLine(y));
            auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            const int width = image.width();
            for (int x = 0; x < width; ++x) {
                to[x] = (from[x] >> 24) != 0 ? from[x] : to[x];
            }
        }
        return figureDrawn;
    });
}
