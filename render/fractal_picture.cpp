#include "render/fractal_picture.h"

#include "fractals/kinds.h"
#include "platform/counting_dc.h"
#include "platform/image_dc.h"
#include "platform/qt_common.h"
#include "render/picture_parts.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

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

// The pixel value of the scene's background, opaque.
std::uint32_t BackgroundOf(const FractalScene& scene) {
    return PixelValue(scene.colours.background) | 0xff000000u;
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

FractalDrawn FractalPicture::DrawPart(const FractalInputs& sceneInputs, CRect part, QImage& image,
                                      int cores) {
    // The depth drawn, found once for the picture rather than in each tile and label.
    const FractalInputs inputs = AtDrawnDepth(sceneInputs);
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
