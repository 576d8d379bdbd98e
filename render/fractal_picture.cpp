#include "render/fractal_picture.h"

#include "fractals/kinds.h"
#include "platform/counting_dc.h"
#include "platform/coverage_dc.h"
#include "platform/image_dc.h"
#include "platform/qt_common.h"

#include "platform/vector_ops.h"
#include <QFontMetrics>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <latch>
#include <limits>
#include <thread>

#include <sched.h>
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

int FractalPicture::UsableCores() {
    // Read once: the cores the process was started on.
    static const int cores = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
            return CPU_COUNT(&allowed);
        }
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }();
    return cores;
}

int FractalPicture::PictureTiles(int width, int height) {
    if (static_cast<long long>(width) * height < kTiledArea) {
        return 1;
    }
    return std::clamp(width / 64, 1, kMostTiles);
}

int FractalPicture::TilesFor(int width, int height, int cores) {
    return std::clamp(cores > 0 ? cores : UsableCores(), 1, PictureTiles(width, height));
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

// How a tile's device draws: its pixels at an alpha, each part dot times as large, or boxes by
// the share of each pixel they cover.
struct TileDrawing {
    std::uint8_t alpha = 0xff;
    int dot = 1;
    bool byArea = false;
};

// Draws the inputs onto the image within the clip box (or all of it) as the drawing says;
// answers in painted whether anything was painted by a QPainter. A drawing cut short by its
// budget that is to be drawn again in narrower columns (final false) lays no coverage, which
// the narrower drawings lay.
FractalDrawn DrawOnDevice(QImage& image, const FractalInputs& inputs, std::optional<CRect> clip,
                          CPoint corner, const TileDrawing& how, bool final, bool& painted) {
    if (how.byArea) {
        CoverageDC dc(image, clip, corner);
        const FractalDrawn drawn = DrawFractal(dc, inputs);
        if (final || !drawn.budgetReached) {
            dc.LayOver();
        }
        painted = dc.Painted();
        return drawn;
    }
    ImageDC dc(image, clip, how.alpha, corner);
    dc.DrawAsLarge(how.dot);
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    painted = dc.Painted();
    return drawn;
}

// A column of the image, in the picture's pixels, and whether a drawing of it cut short by its
// budget is final (it is one of the picture's own tiles) or is drawn again as those tiles.
struct Column {
    int left = 0;
    int right = 0;
    bool final = true;
};

// What the tiles of a drawing found together.
FractalDrawn Together(const std::vector<FractalDrawn>& drawn) {
    FractalDrawn all = drawn.front();
    for (const FractalDrawn& tile : drawn) {
        all.Add(tile);
    }
    return all;
}

// Draws the inputs onto each column of the image at once: the pool draws every column but the
// first, which this thread draws meanwhile. A single column covering the image is drawn
// without a clip box.
std::vector<FractalDrawn> DrawColumns(QImage& image, const FractalInputs& inputs,
                                      const std::vector<Column>& columns, CPoint corner,
                                      const TileDrawing& how, bool& painted) {
    const auto count = columns.size();
    std::vector<FractalDrawn> drawn(count);
    std::vector<char> columnPainted(count, 0);
    const bool whole = count == 1 && columns.front().left == corner.x &&
                       columns.front().right == corner.x + image.width();
    const auto drawColumn = [&](std::size_t i) {
        const Column& column = columns[i];
        const std::optional<CRect> clip =
            whole ? std::nullopt
                  : std::optional<CRect>(
                        CRect{column.left, corner.y, column.right, corner.y + image.height()});
        bool anyPainted = false;
        drawn[i] = DrawOnDevice(image, inputs, clip, corner, how, column.final, anyPainted);
        columnPainted[i] = anyPainted ? 1 : 0;
    };
    std::latch done(static_cast<std::ptrdiff_t>(count - 1));
    for (std::size_t i = 1; i < count; ++i) {
        TilePool().start([&drawColumn, &done, i] {
            LeaveWideVectorMode();
            drawColumn(i);
            done.count_down();
        });
    }
    drawColumn(0);
    done.wait();
    painted =
        painted || std::find(columnPainted.begin(), columnPainted.end(), 1) != columnPainted.end();
    return drawn;
}

// Draws the inputs onto the image in `tiles` column tiles on as many threads, setting pixels
// with the alpha given; answers in painted whether anything was painted by a QPainter. The
// image's first pixel is the picture's point `corner`.
//
// The work budget belongs to the picture, not to the threads that draw it: each of the
// picture's own tiles (FractalPicture::PictureTiles, fixed by its size) may take the whole
// budget. Fewer threads draw unions of those tiles; a union cut short by the budget is drawn
// again tile by tile, so whether the picture is cut short, and every pixel of it, is the same
// on one core as on many.
FractalDrawn DrawInTiles(QImage& image, const FractalInputs& inputs, int tiles,
                         std::uint8_t alpha = 0xff, bool* painted = nullptr, int dot = 1,
                         CPoint corner = {0, 0}, bool byArea = false) {
    LeaveWideVectorMode();
    const TileDrawing how{alpha, dot, byArea};
    const int own = FractalPicture::PictureTiles(image.width(), image.height());
    tiles = std::clamp(tiles, 1, own);
    const auto edge = [&](int i) {
        return corner.x + static_cast<int>(1LL * image.width() * i / own);
    };
    std::vector<Column> unions;
    for (int i = 0; i < tiles; ++i) {
        const int first = own * i / tiles;
        const int last = own * (i + 1) / tiles;
        unions.push_back({edge(first), edge(last), last - first == 1});
    }
    bool anyPainted = false;
    std::vector<FractalDrawn> drawn = DrawColumns(image, inputs, unions, corner, how, anyPainted);
    // A wider column does at least the work of each narrower one within it: only a union cut
    // short may hold tiles that are not.
    std::vector<Column> again;
    for (int i = 0; i < tiles; ++i) {
        const FractalDrawn& found = drawn[static_cast<std::size_t>(i)];
        if (found.budgetReached && !unions[static_cast<std::size_t>(i)].final) {
            for (int k = own * i / tiles; k < own * (i + 1) / tiles; ++k) {
                again.push_back({edge(k), edge(k + 1), true});
            }
            drawn[static_cast<std::size_t>(i)].budgetReached = false;
        }
    }
    if (!again.empty()) {
        const std::vector<FractalDrawn> narrower =
            DrawColumns(image, inputs, again, corner, how, anyPainted);
        drawn.insert(drawn.end(), narrower.begin(), narrower.end());
    }
    if (painted != nullptr) {
        *painted = anyPainted;
    }
    return Together(drawn);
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
FractalDrawn WithLabels(const FractalInputs& inputs, QImage& image, CPoint corner,
                        const DrawFigureFn& drawFigure) {
    FractalInputs labelsOnly = inputs;
    labelsOnly.drawFigure = false;
    FractalDrawn drawn;
    const auto drawLabels = [&] {
        ImageDC dc(image, std::nullopt, 0xff, corner);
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
            vec::StoreIntsAnywhere(to + x,
                                   vec::OrInts(vec::AndInts(inked, vec::OrInts(pixels, top)),
                                               vec::AndInts(vec::XorInts(inked, ones), behind)));
        }
        for (; x < width; ++x) {
            to[x] = Inked(from[x], mark) ? (from[x] | 0xff000000u) : background;
        }
    }
}

// How many times finer each way a figure with smooth edges is drawn: twice (five shades of
// coverage for a line a pixel wide) while the finer picture stays within kMostFinePixels, and
// not at all for pictures so large that even that would not fit.
constexpr int kFiner = 2;
constexpr long long kMostFinePixels = 1LL << 26;

// Runs work(first, last) over the rows 0 .. rows - 1 in bands, one a thread of the tiles' pool
// and this one.
template <typename Work> void InBands(int rows, const Work& work) {
    const int bands = std::clamp(FractalPicture::UsableCores(), 1, 8);
    std::latch done(bands - 1);
    for (int i = 1; i < bands; ++i) {
        TilePool().start([&work, &done, i, bands, rows] {
            work(rows * i / bands, rows * (i + 1) / bands);
            done.count_down();
        });
    }
    work(0, rows / bands);
    done.wait();
}

// Lays a figure drawn twice finer (opaque where it drew, clear elsewhere) over the image: each
// window pixel the mean of its four finer ones, those left clear showing what the image holds
// there. The finer picture is left clear, ready for the next drawing, without a pass of its own.
void LayFineFigureOver(QImage& fine, QImage& image) {
    // The rows are found from the pixels' start, taken here once: a QImage's non-const access
    // counts its detaches, which the bands' threads must not do at once.
    uchar* const fineBits = fine.bits();
    uchar* const imageBits = image.bits();
    const qsizetype fineStride = fine.bytesPerLine();
    const qsizetype imageStride = image.bytesPerLine();
    const int width = image.width();
    InBands(image.height(), [=](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* top = reinterpret_cast<std::uint32_t*>(fineBits + 2 * y * fineStride);
            auto* bottom = reinterpret_cast<std::uint32_t*>(fineBits + (2 * y + 1) * fineStride);
            auto* to = reinterpret_cast<std::uint32_t*>(imageBits + y * imageStride);
            for (int x = 0; x < width; ++x) {
                // Four window pixels at a time where none of their finer ones was drawn: the
                // most of most pictures.
                if ((x & 3) == 0 && x + 4 <= width) {
                    const vec::Ints any =
                        vec::OrInts(vec::OrInts(vec::LoadIntsAnywhere(top + 2 * x),
                                                vec::LoadIntsAnywhere(top + 2 * x + 4)),
                                    vec::OrInts(vec::LoadIntsAnywhere(bottom + 2 * x),
                                                vec::LoadIntsAnywhere(bottom + 2 * x + 4)));
                    if (vec::IntSignBits(any) == 0) {
                        x += 3;
                        continue;
                    }
                }
                int covered = 0;
                int red = 0, green = 0, blue = 0;
                for (const std::uint32_t pixel :
                     {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]}) {
                    if ((pixel >> 24) != 0) {
                        ++covered;
                        red += qRed(pixel);
                        green += qGreen(pixel);
                        blue += qBlue(pixel);
                    }
                }
                if (covered == 0) {
                    continue;
                }
                top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = 0;
                const std::uint32_t under = to[x];
                const int left = 4 - covered;
                to[x] =
                    qRgb((qRed(under) * left + red + 2) / 4, (qGreen(under) * left + green + 2) / 4,
                         (qBlue(under) * left + blue + 2) / 4);
            }
        }
    });
}

// Draws the figure of the inputs with smooth edges over the image, whose first pixel is the
// picture's point `corner`: drawn finer and laid back.
FractalDrawn DrawSmoothFigure(const FractalInputs& inputs, QImage& image, CPoint corner,
                              int cores) {
    // The finer picture, kept for the next drawing of this thread.
    thread_local QImage fine;
    // Whether every pixel of it is clear, as laying it back leaves it.
    thread_local bool fineClear = false;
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
    const QSize size(image.width() * kFiner, image.height() * kFiner);
    if (fine.size() != size) {
        fine = QImage(size, QImage::Format_ARGB32);
        fineClear = false;
    }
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
    fineClear = true;
    return drawn;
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

bool FractalPicture::SmoothEdges(const FractalInputs& inputs) {
    const long long pixels =
        static_cast<long long>(std::max(inputs.windowWidth, 0)) * std::max(inputs.windowHeight, 0);
    return inputs.scene.colours.smooth && pixels * kFiner * kFiner <= kMostFinePixels;
}

namespace {

// Keeps the texts a drawing puts, and draws nothing else.
class TextRecorder : public CountingDC {
public:
    using CountingDC::CountingDC;
    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts;

protected:
    void DrawText(int x, int y, const std::string& text) override { texts.push_back({x, y, text}); }
};

} // namespace

std::vector<std::uint32_t> FractalPicture::LabelColours(const FractalInputs& inputs, CRect part) {
    FractalInputs labelsOnly = inputs;
    labelsOnly.drawFigure = false;
    TextRecorder recorder(inputs.windowWidth, inputs.windowHeight);
    DrawFractal(recorder, labelsOnly);
    std::vector<std::uint32_t> colours;
    QImage scratch(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics = QPainter(&scratch).fontMetrics();
    for (const TextRecorder::Text& text : recorder.texts) {
        const QString words = QString::fromStdString(text.text);
        // With a margin for glyphs that reach past their box, onto what lies around it.
        const int margin = metrics.height();
        const QRect box =
            QRect(text.x, text.y, metrics.horizontalAdvance(words), metrics.height())
                .adjusted(-margin, -margin, margin, margin) &
            QRect(part.left, part.top, part.right - part.left, part.bottom - part.top);
        if (box.isEmpty()) {
            continue;
        }
        // Drawn where it lies, as an image context draws it, on just the pixels about its box.
        QImage label(box.size(), QImage::Format_RGB32);
        label.fill(QColor::fromRgb(BackgroundOf(inputs.scene)));
        {
            QPainter painter(&label);
            painter.translate(-box.left(), -box.top());
            DrawOpaqueText(painter, text.x, text.y, text.text);
        }
        for (int y = 0; y < label.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(label.constScanLine(y));
            for (int x = 0; x < label.width(); ++x) {
                // Runs of one colour are kept once; the rest are sorted out below.
                if (colours.empty() || colours.back() != (row[x] & 0xffffffu)) {
                    colours.push_back(row[x] & 0xffffffu);
                }
            }
        }
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

FractalDrawn FractalPicture::DrawOnce(const FractalInputs& inputs, QImage& image, int cores) {
    return DrawPart(inputs, {0, 0, inputs.windowWidth, inputs.windowHeight}, image, cores);
}

FractalDrawn FractalPicture::DrawPart(const FractalInputs& inputs, CRect part, QImage& image,
                                      int cores) {
    Blank(image, part.right - part.left, part.bottom - part.top, QImage::Format_RGB32,
          BackgroundOf(inputs.scene));
    if (image.isNull()) {
        return {};
    }
    const CPoint corner{part.left, part.top};
    return WithLabels(inputs, image, corner, [&] {
        FractalInputs figureOnly = inputs;
        figureOnly.drawLabels = false;
        if (inputs.scene.colours.smooth) {
            return DrawSmoothFigure(figureOnly, image, corner, cores);
        }
        return DrawInTiles(image, figureOnly, TilesFor(image.width(), image.height(), cores), 0xff,
                           nullptr, 1, corner);
    });
}

FractalDrawn FractalPicture::Draw(const FractalInputs& sceneInputs, QImage& image) {
    const FractalInputs inputs = AtDrawnDepth(sceneInputs);
    // Smooth edges are drawn anew each time, finer, and kept no figure.
    if (inputs.scene.colours.smooth) {
        lastReused = false;
        figureKey.reset();
        return DrawOnce(inputs, image);
    }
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
