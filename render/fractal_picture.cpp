#include "render/fractal_picture.h"

#include "platform/image_dc.h"
#include "platform/qt_common.h"

#include "platform/vector_ops.h"
#include <QThreadPool>
#include <algorithm>
#include <cstdint>
#include <latch>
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

// Makes the image the size and format, allocating only when they change; answers whether it
// did, leaving a new image's pixels as they came.
bool Fit(QImage& image, int width, int height, QImage::Format format) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (image.width() == width && image.height() == height && image.format() == format) {
        return false;
    }
    image = QImage(width, height, format);
    return true;
}

// Sets every pixel of the image to the value.
void Fill(QImage& image, std::uint32_t value) {
    if (!image.isNull()) {
        std::fill_n(reinterpret_cast<std::uint32_t*>(image.bits()),
                    static_cast<std::size_t>(image.bytesPerLine() / 4) * image.height(), value);
    }
}

// Makes the image blank at the size and format, allocating only when they change.
void Blank(QImage& image, int width, int height, QImage::Format format, std::uint32_t value) {
    Fit(image, width, height, format);
    Fill(image, value);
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

// The pixel value of the scene's background, opaque.
std::uint32_t BackgroundOf(const FractalScene& scene) {
    return PixelValue(scene.colours.background) | 0xff000000u;
}

// The threads that draw tiles: made when first needed and kept for the program's life, so that a
// drawing starts no thread of its own. Only tiles run on it, and a tile waits for nothing, so
// drawings from several threads at once share it without waiting on each other's tiles.
QThreadPool& TilePool() {
    static QThreadPool pool;
    static const bool made = [] {
        pool.setMaxThreadCount(kMostTiles);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    (void)made;
    return pool;
}

// Draws the inputs onto the image, shared out between threads in column tiles, setting pixels
// with the alpha given; answers in painted whether anything was painted by a QPainter.
FractalDrawn DrawInTiles(QImage& image, const FractalInputs& inputs, int tiles,
                         std::uint8_t alpha = 0xff, bool* painted = nullptr) {
    LeaveWideVectorMode();
    if (tiles == 1) {
        ImageDC dc(image, std::nullopt, alpha);
        const FractalDrawn drawn = DrawFractal(dc, inputs);
        if (painted != nullptr) {
            *painted = dc.Painted();
        }
        return drawn;
    }
    std::vector<FractalDrawn> drawn(static_cast<std::size_t>(tiles));
    std::vector<char> tilePainted(static_cast<std::size_t>(tiles), 0);
    const auto drawTile = [&image, &inputs, &drawn, &tilePainted, alpha, tiles](int i) {
        const int left = image.width() * i / tiles;
        const int right = image.width() * (i + 1) / tiles;
        ImageDC dc(image, CRect{left, 0, right, image.height()}, alpha);
        drawn[static_cast<std::size_t>(i)] = DrawFractal(dc, inputs);
        tilePainted[static_cast<std::size_t>(i)] = dc.Painted() ? 1 : 0;
    };
    // The pool draws every tile but the first, which this thread draws meanwhile.
    std::latch done(tiles - 1);
    for (int i = 1; i < tiles; ++i) {
        TilePool().start([&drawTile, &done, i] {
            LeaveWideVectorMode();
            drawTile(i);
            done.count_down();
        });
    }
    drawTile(0);
    done.wait();
    FractalDrawn all = drawn.front();
    for (const FractalDrawn& tile : drawn) {
        all.budgetReached = all.budgetReached || tile.budgetReached;
        all.cancelled = all.cancelled || tile.cancelled;
        all.deepestLevel = std::max(all.deepestLevel, tile.deepestLevel);
        all.finer = all.finer || tile.finer;
    }
    if (painted != nullptr) {
        *painted = std::find(tilePainted.begin(), tilePainted.end(), 1) != tilePainted.end();
    }
    return all;
}

// The labels' drawing answered with what the figure's drawing found.
FractalDrawn WithFindings(FractalDrawn drawn, const FractalDrawn& figureDrawn) {
    drawn.customModelLoaded = figureDrawn.customModelLoaded;
    drawn.budgetReached = figureDrawn.budgetReached;
    drawn.cancelled = figureDrawn.cancelled;
    drawn.deepestLevel = figureDrawn.deepestLevel;
    drawn.finer = figureDrawn.finer;
    return drawn;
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
    if (!LabelsOnTop(inputs.scene.view)) {
        drawLabels();
    }
    const FractalDrawn figureDrawn = drawFigure();
    if (LabelsOnTop(inputs.scene.view)) {
        drawLabels();
    }
    return WithFindings(drawn, figureDrawn);
}

// The last number a drawing's pixels carry in the kept figure before its image is cleared; 0xff
// is the alpha of what a QPainter paints.
constexpr std::uint8_t kLastMark = 0xfe;

// Whether a pixel of the kept figure belongs to the figure marked so.
bool Inked(std::uint32_t pixel, std::uint32_t mark) {
    const std::uint32_t alpha = pixel >> 24;
    return alpha == mark || alpha == 0xffu;
}

// Makes every pixel of the image the kept figure's, made opaque, where the figure marked so drew
// and the background elsewhere. The figure has the image's size.
void LayFigureOnBackground(const QImage& figure, std::uint8_t mark, std::uint32_t background,
                           QImage& image) {
    LeaveWideVectorMode();
    const int width = image.width();
    const vec::Ints marks = vec::AllInts(mark);
    const vec::Ints opaque = vec::AllInts(0xff);
    const vec::Ints top = vec::AllInts(static_cast<int>(0xff000000u));
    const vec::Ints ones = vec::AllInts(-1);
    const vec::Ints behind = vec::AllInts(static_cast<int>(background));
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(figure.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const vec::Ints pixels = vec::LoadIntsAnywhere(from + x);
            const vec::Ints alpha = vec::IntsRightUnsigned<24>(pixels);
            const vec::Ints inked =
                vec::OrInts(vec::EqualInts(alpha, marks), vec::EqualInts(alpha, opaque));
            // Where the figure drew its colour, elsewhere the background.
            vec::StoreIntsAnywhere(
                to + x, vec::OrInts(vec::AndInts(inked, vec::OrInts(pixels, top)),
                                    vec::AndInts(vec::XorInts(inked, ones), behind)));
        }
        for (; x < width; ++x) {
            to[x] = Inked(from[x], mark) ? (from[x] | 0xff000000u) : background;
        }
    }
}

// Lays the kept figure's pixels within the box over what the image holds there.
void LayFigureOver(const QImage& figure, std::uint8_t mark, QImage& image, CRect box) {
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height()); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(figure.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width()); ++x) {
            if (Inked(from[x], mark)) {
                to[x] = from[x] | 0xff000000u;
            }
        }
    }
}

} // namespace

FractalDrawn FractalPicture::DrawFigure(const FractalInputs& inputs) {
    FractalInputs figureOnly = inputs;
    figureOnly.drawLabels = false;
    if (Fit(figure, inputs.windowWidth, inputs.windowHeight, QImage::Format_ARGB32) ||
        figureMark >= kLastMark || figurePainted) {
        Fill(figure, 0);
        figureMark = 0;
    }
    ++figureMark;
    lastTiles = TilesFor(figure.width(), figure.height());
    return DrawInTiles(figure, figureOnly, lastTiles, figureMark, &figurePainted);
}

FractalDrawn FractalPicture::DrawOnce(const FractalInputs& inputs, QImage& image) {
    Blank(image, inputs.windowWidth, inputs.windowHeight, QImage::Format_RGB32,
          BackgroundOf(inputs.scene));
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
    // Every pixel is laid below: the image is only made the right size.
    Fit(image, inputs.windowWidth, inputs.windowHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    FigureKey key{inputs.scene, inputs.windowWidth, inputs.windowHeight,
                  inputs.exact, inputs.fine,        inputs.workBudget};
    // The depth is weighed below, but for colours by level, which it changes.
    if (inputs.scene.colours.mode != ColourMode::ByLevel) {
        key.scene.depth = 0;
    }
    // The kept figure serves any depth down to which it was drawn, and any deeper one when
    // nothing of it reached its drawing level.
    const bool sameFigure =
        figureKey == key && !figureDrawn.budgetReached && !figureDrawn.cancelled &&
        (inputs.scene.depth == figureDepth ||
         (figureDrawn.deepestLevel < figureDepth && inputs.scene.depth > figureDrawn.deepestLevel));
    lastReused = sameFigure;
    if (!sameFigure) {
        figureDrawn = DrawFigure(inputs);
        figureKey = key;
        figureDepth = inputs.scene.depth;
    }

    const bool figureMade = figure.size() == image.size(); // its image could be made
    if (figureMade) {
        LayFigureOnBackground(figure, figureMark, BackgroundOf(inputs.scene), image);
    } else {
        image.fill(QColor::fromRgb(BackgroundOf(inputs.scene)));
    }
    FractalInputs labelsOnly = inputs;
    labelsOnly.drawFigure = false;
    ImageDC dc(image);
    const FractalDrawn drawn = DrawFractal(dc, labelsOnly);
    if (figureMade && !LabelsOnTop(inputs.scene.view)) {
        // In the window's own view the figure covers the labels.
        LayFigureOver(figure, figureMark, image, dc.TextBox());
    }
    return WithFindings(drawn, figureDrawn);
}
