#include "app/measure_dock.h"

#include "app/measure_panel.h"
#include "document/gallery.h"
#include "editor/advanced_frame.h"
#include "fractals/draw_fractal.h"
#include "fractals/kinds.h"
#include "platform/image_dc.h"
#include "render/picture_pool.h"
#include "shell/fractal_window.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

constexpr int kStages = 6;
// The most pieces a level measured for the panel may have, so that its numbers are ready about
// as soon as the window's picture.
constexpr long long kPanelPieces = 300'000;

double LengthOf(const Line& line) {
    return std::hypot(static_cast<double>(line.endX) - line.startX,
                      static_cast<double>(line.endY) - line.startY);
}

} // namespace

std::optional<MeasureRequest> MeasureRequestOf(const MdiChildFrame* child) {
    if (const auto* fractal = qobject_cast<const CChildFrame*>(child)) {
        MeasureRequest request{fractal->Scene(), 0.0};
        if (request.scene.typeKey.empty()) {
            return std::nullopt;
        }
        // The depth drawn, the view's own taken out: the lab measures the figure, not the view.
        request.scene.depth = DrawnDepth(request.scene);
        request.linePixels = LengthOf(request.scene.line) * request.scene.view.zoom;
        request.scene.view = {};
        request.scene.depthFollowsZoom = false;
        return request;
    }
    if (const auto* editor = qobject_cast<const AdvancedFrame*>(child)) {
        const std::optional<FractalDocument> document = editor->DocumentContent();
        if (!document || document->scene.typeKey.empty()) {
            return std::nullopt;
        }
        MeasureRequest request{document->scene, 0.0};
        request.scene.depth = kMostMeasuredLevels - 1;
        request.linePixels = std::max(1.0, LengthOf(request.scene.line));
        return request;
    }
    return std::nullopt;
}

MeasureResult Measure(const MeasureRequest& request, const std::atomic<bool>* cancel) {
    MeasureResult result;
    result.measures =
        MeasureFigure(request.scene, request.linePixels, cancel, kPanelPieces, RunInParts);
    if (result.measures.cancelled) {
        return result;
    }
    // The stages on the kind's own line, on which its figure fills a 620x400 window.
    const FractalKind* kind = FindKindByKey(request.scene.typeKey);
    const int shown = std::min<int>(kStages, result.measures.tableLevels);
    for (int level = 0; level < shown && kind != nullptr; ++level) {
        FractalScene stage;
        stage.typeKey = request.scene.typeKey;
        stage.model = request.scene.model;
        stage.line = kind->canvasLine;
        stage.depth = level;
        FractalInputs inputs = WindowInputs(stage, 620, 400);
        inputs.drawLabels = false;
        inputs.cancel = cancel;
        QImage picture(620 - kCanvasInset, 400 - kCanvasInset, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            ImageDC dc(picture);
            DrawFractal(dc, FinishedInputs(inputs));
        }
        result.stages.push_back(picture);
    }
    return result;
}

MeasureDock::MeasureDock(QWidget* parent)
    : QDockWidget(QStringLiteral("Mjerenje"), parent), panel(new MeasurePanel) {
    setObjectName(QStringLiteral("measureDock"));
    auto* area = new QScrollArea;
    area->setWidget(panel);
    area->setWidgetResizable(true);
    setWidget(area);
    connect(&watcher, &QFutureWatcher<MeasureResult>::finished, this, &MeasureDock::Finished);
}

MeasureDock::~MeasureDock() {
    if (cancel) {
        cancel->store(true);
    }
    watcher.waitForFinished();
}

void MeasureDock::Follow(const MdiChildFrame* child) {
    wanted = MeasureRequestOf(child);
    if (!wanted) {
        if (cancel) {
            cancel->store(true);
        }
        shownRequest.reset();
        panel->ShowNothing(qobject_cast<const CChildFrame*>(child) != nullptr);
        return;
    }
    if (isVisible() && wanted != shownRequest && wanted != running) {
        Start();
    }
}

void MeasureDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (wanted && wanted != shownRequest && wanted != running) {
        Start();
    }
}

void MeasureDock::Start() {
    // The work under way measures what is no longer shown: it stops, and its result is dropped.
    if (watcher.isRunning() && cancel) {
        cancel->store(true);
        ++cancelled;
    }
    cancel = std::make_shared<std::atomic<bool>>(false);
    running = wanted;
    ++started;
    panel->ShowWorking();
    const MeasureRequest request = *wanted;
    const std::shared_ptr<std::atomic<bool>> flag = cancel;
    watcher.setFuture(QtConcurrent::run(&PicturePool(),
                                        [request, flag] { return Measure(request, flag.get()); }));
}

void MeasureDock::Finished() {
    const QFuture<MeasureResult> future = watcher.future();
    if (future.resultCount() == 0 || !running) {
        return;
    }
    const MeasureResult result = future.result();
    if (result.measures.cancelled || running != wanted) {
        return;
    }
    shownRequest = running;
    running.reset();
    // Named as the tree names it: a gallery figure by its own name, else the kind's label.
    const QString name = QString::fromStdString(SceneLabel(shownRequest->scene));
    panel->ShowMeasures(result.measures, result.stages, name);
}

void MeasureDock::WaitForWork() {
    watcher.waitForFinished();
    // The watcher tells of the end by an event of its own, taken at once.
    QCoreApplication::sendPostedEvents(&watcher);
}
