// torvelin-render: one fractal, drawn as a fractal window shows it, to PNG, SVG or PDF.
#include "cli/progress_line.h"
#include "cli/render_options.h"
#include "document/animation_export.h"
#include "document/fractal_document.h"
#include "document/gallery.h"
#include "document/picture_export.h"
#include "fractals/draw_fractal.h"
#include "fractals/drawing_budget.h"
#include "fractals/figure_measures.h"
#include "fractals/kinds.h"
#include "platform/counting_dc.h"
#include "render/picture_pool.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kBadInput = 2;
constexpr int kCutShort = 3;

struct RenderResult {
    DrawCounts counts;
    double milliseconds = 0.0;
    bool budgetReached = false;
    QString error; // why the picture could not be written
};

FractalInputs InputsOf(const RenderOptions& options) {
    FractalInputs inputs = WindowInputs(SceneOf(options), options.width, options.height);
    inputs.exact = options.exact;
    inputs.workBudget = options.budget;
    return inputs;
}

// The document of what is drawn.
QByteArray DocumentOf(const RenderOptions& options) {
    FractalDocument document;
    document.scene = SceneOf(options);
    return WriteDocument(document);
}

// Lays out a text once, so that loading the fonts is not timed as part of the drawing.
void LoadFonts() {
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.drawText(0, 8, QStringLiteral("0"));
}

// A progress line on standard error, rewritten after each band, where it is a terminal and not
// silenced; ended by a line break with the last band.
// `what` names the steps counted: "bands" or "frames".
PictureProgress ProgressOnTerminal(const RenderOptions& options, const char* what = "bands") {
    if (options.quiet || isatty(STDERR_FILENO) == 0) {
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    return [start, what](int done, int total) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << '\r' << ProgressLine(done, total, seconds, what) << "   "
                  << (done == total ? "\n" : "") << std::flush;
    };
}

// Draws the picture in the format, with its document inside, onto the output (if any).
RenderResult Render(PictureFormat format, const RenderOptions& options, QIODevice* output) {
    LoadFonts();
    const FractalInputs inputs = InputsOf(options);
    RenderResult result;
    // Without a file the picture is drawn and not encoded, as many times as asked onto one
    // image; its time is the median of theirs, so that the first drawing's setting up (the
    // image's memory, the threads) does not count where it is drawn several times.
    PictureWritten written;
    if (output != nullptr) {
        written = WritePicture(format, inputs, DocumentOf(options), *output,
                               ProgressOnTerminal(options), options.region);
        result.milliseconds = written.drawingMs;
    } else {
        QImage image;
        std::vector<double> times;
        for (int k = 0; k < options.repeat; ++k) {
            written = DrawPicture(inputs, image);
            times.push_back(written.drawingMs);
            if (!written.written) {
                break;
            }
        }
        std::sort(times.begin(), times.end());
        result.milliseconds = times.size() % 2 == 1
                                  ? times[times.size() / 2]
                                  : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2.0;
    }
    result.budgetReached = written.drawn.budgetReached;
    if (!written.written && !result.budgetReached) {
        result.error = written.error;
    }
    // The counts come from drawing the same figure once more onto a device that only counts.
    if (options.stats) {
        CountingDC counter(options.width, options.height);
        DrawFractal(counter, FinishedInputs(inputs));
        result.counts = counter.Counts();
    }
    return result;
}

// Qt's own notices (a missing runtime directory and the like) are not the renderer's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << message.toStdString() << '\n';
    }
}

int Fail(const std::string& message) {
    std::cerr << "torvelin-render: " << message << '\n';
    return kBadInput;
}

// Takes the kind, line, depth and model of the document named by --model where the command line
// gives none of its own. Says what is wrong and returns false for a file it cannot use.
// The bytes are the document of the file, or of the gallery's figure (--preset).
bool TakeDocument(RenderOptions& options) {
    QString error;
    const std::optional<QByteArray> bytes =
        options.preset.empty()
            ? ReadDocumentOrPicture(QString::fromLocal8Bit(options.modelPath.c_str()), &error)
            : std::optional<QByteArray>(QByteArray(FindGalleryFigure(options.preset)->document));
    if (!bytes) {
        Fail("cannot read the model '" + options.modelPath + "': " + error.toStdString());
        return false;
    }
    // An empty file is a blank window's document, as the program opens it: it names no kind and
    // holds nothing to draw.
    if (bytes->isEmpty()) {
        if (options.scene.typeKey.empty()) {
            Fail("the model '" + options.modelPath +
                 "' is empty (a blank window's document) and names no kind; give --kind KIND");
            return false;
        }
        return true;
    }
    const DocumentRead read = ReadDocument(*bytes);
    if (!read.document) {
        Fail("cannot use the model '" + options.modelPath + "': " + read.error.toStdString());
        return false;
    }
    const FractalDocument& document = *read.document;
    if (options.scene.typeKey.empty()) {
        if (document.scene.typeKey.empty()) {
            Fail("the model '" + options.modelPath + "' names no kind; give --kind KIND");
            return false;
        }
        options.scene.typeKey = document.scene.typeKey;
    }
    if (!options.lineGiven) {
        options.scene.line = document.scene.line;
        options.lineGiven = true;
    }
    if (!options.depthGiven && document.holder == FractalDocument::Holder::Window) {
        options.scene.depth = document.scene.depth;
    }
    options.scene.model = document.scene.model;
    if (!options.colourGiven) {
        options.scene.colours.mode = document.scene.colours.mode;
        options.scene.colours.palette = document.scene.colours.palette;
    }
    if (!options.backgroundGiven) {
        options.scene.colours.background = document.scene.colours.background;
    }
    if (!options.smoothGiven) {
        options.scene.colours.smooth = document.scene.colours.smooth;
    }
    if (!options.viewGiven && document.holder == FractalDocument::Holder::Window) {
        options.scene.view = document.scene.view;
        options.scene.depthFollowsZoom = document.scene.depthFollowsZoom;
    }
    return true;
}

// Writes the film the options ask for; answers the exit status.
int RenderFilm(const RenderOptions& options) {
    // The window the film starts from, whose depth a flight's frames follow with the zoom.
    const FractalInputs window = InputsOf(options);
    AnimationPlan plan = *options.animation;
    if (plan.kind == AnimationKind::Morph) {
        QString error;
        const std::optional<QByteArray> bytes =
            ReadDocumentOrPicture(QString::fromLocal8Bit(options.morphPath.c_str()), &error);
        const DocumentRead read = bytes ? ReadDocument(*bytes) : DocumentRead{};
        if (!bytes || !read.document) {
            return Fail("cannot use the model to turn into '" + options.morphPath +
                        "': " + (bytes ? read.error : error).toStdString());
        }
        const FractalScene& to = read.document->scene;
        if (!to.typeKey.empty() && to.typeKey != window.scene.typeKey) {
            return Fail("the model to turn into '" + options.morphPath + "' is of " + to.typeKey +
                        ", not of " + window.scene.typeKey);
        }
        FractalScene target = to;
        target.typeKey = window.scene.typeKey;
        plan.morphTo = ShareModel(ModelOf(target));
    }
    if (const std::optional<std::string> problem = AnimationProblem(window.scene, plan)) {
        return Fail(*problem);
    }
    std::atomic<bool> cancel{false};
    const AnimationWritten written =
        ExportAnimation(window, plan, QSize(options.width, options.height),
                        QString::fromLocal8Bit(options.outputPath.c_str()), cancel,
                        ProgressOnTerminal(options, "frames"));
    if (!written.written) {
        return Fail("cannot write '" + options.outputPath + "': " + written.error.toStdString());
    }
    if (options.stats) {
        std::printf("frames=%d drawing_ms=%.3f slowest_frame_ms=%.3f encoding_ms=%.3f\n",
                    written.frames, written.drawingMs, written.slowestFrameMs, written.encodingMs);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseRenderOptions(args);
    if (!parsed.options) {
        return Fail(parsed.error);
    }
    RenderOptions options = *parsed.options;
    if (options.help) {
        std::cout << RenderUsage();
        return 0;
    }
    if (options.listPresets) {
        for (const GalleryFigure& figure : GalleryFigures()) {
            std::cout << figure.name << '\n';
        }
        return 0;
    }

    // The renderer never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietQtMessages);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    if ((!options.modelPath.empty() || !options.preset.empty()) && !TakeDocument(options)) {
        return kBadInput;
    }

    if (options.measure) {
        // Down to the depth asked for, whatever the picture's size.
        const FigureMeasures measures =
            MeasureFigure(SceneOf(options), 0.0, nullptr, kMostMeasuredPieces, RunInParts);
        std::cout << MeasuresCsv(measures) << MeasuresSummary(measures);
        if (options.outputPath.empty() && !options.stats) {
            return 0;
        }
    }

    if (options.animation) {
        return RenderFilm(options);
    }

    // Written to a temporary file that replaces the target only when everything succeeded.
    std::unique_ptr<QSaveFile> file;
    if (!options.outputPath.empty()) {
        file = std::make_unique<QSaveFile>(QString::fromLocal8Bit(options.outputPath.c_str()));
        if (!file->open(QIODevice::WriteOnly)) {
            return Fail("cannot write '" + options.outputPath +
                        "': " + file->errorString().toStdString());
        }
    }

    RenderResult result;
    const auto format = file ? FormatForPath(options.outputPath) : OutputFormat::Png;
    switch (format.value_or(OutputFormat::Png)) {
    case OutputFormat::Document: {
        const QByteArray bytes = DocumentOf(options);
        if (file->write(bytes) != bytes.size()) {
            file->cancelWriting();
        }
        break;
    }
    case OutputFormat::Png:
        result = Render(PictureFormat::Png, options, file.get());
        break;
    case OutputFormat::Svg:
        result = Render(PictureFormat::Svg, options, file.get());
        break;
    case OutputFormat::Pdf:
        result = Render(PictureFormat::Pdf, options, file.get());
        break;
    case OutputFormat::Gif:
    case OutputFormat::WebM:
    case OutputFormat::Mp4:
        break; // films are written above
    }

    // A picture cut short is not the one asked for: no file, and a status of its own.
    if (result.budgetReached) {
        if (file) {
            file->cancelWriting();
            file->commit();
        }
        std::cerr << "torvelin-render: the drawing reached its budget of " << options.budget
                  << " steps and primitives (or its deepest level, " << kDeepestLevel
                  << ") and was cut short; nothing was written. Raise it with --budget N.\n";
        return kCutShort;
    }
    if (!result.error.isEmpty()) {
        if (file) {
            file->cancelWriting();
            file->commit();
        }
        return Fail("cannot write '" + options.outputPath + "': " + result.error.toStdString());
    }
    if (file && !file->commit()) {
        return Fail("cannot write '" + options.outputPath +
                    "': " + file->errorString().toStdString());
    }
    if (options.stats) {
        std::printf("polygons=%lld segments=%lld texts=%lld ms=%.3f pixels=%lld\n",
                    result.counts.polygons, result.counts.segments, result.counts.texts,
                    result.milliseconds, result.counts.pixels);
    }
    return 0;
}
