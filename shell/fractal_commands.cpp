// The main window's commands that a fractal window carries out for itself: copy, export and
// print what it shows.
#include "shell/fractal_window.h"

#include "document/picture_export.h"
#include "shell/mdi_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

bool CChildFrame::CanPrint() const {
    return View() != nullptr;
}

void CChildFrame::Print() {
    if (CTorvelinView* view = View()) {
        view->OnFilePrint();
    }
}

void CChildFrame::PrintPreview() {
    if (CTorvelinView* view = View()) {
        view->OnFilePrintPreview();
    }
}

void CChildFrame::CopyToClipboard() {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return;
    }
    // The picture for any program, and the window's document for this one.
    auto* data = new QMimeData;
    data->setImageData(view->grab().toImage());
    if (const std::optional<FractalDocument> document = DocumentContent()) {
        data->setData(QString::fromLatin1(kDocumentMimeType), WriteDocument(*document));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

ExportResult CChildFrame::Export(QSize size, const QString& path) {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return {};
    }
    QWidget* over = GetMDIFrame() != nullptr ? static_cast<QWidget*>(GetMDIFrame()) : this;
    const std::optional<FractalDocument> document = DocumentContent();
    const QByteArray bytes = document ? WriteDocument(*document) : QByteArray();
    // The worker draws from its own inputs, scene and all: the window may change while it
    // works.
    const FractalInputs inputs = view->Inputs();
    // Drawn on the thread pool while the interface thread shows the work going on and offers
    // Cancel; the export waits in an event loop that the drawing's end quits.
    std::atomic<bool> cancel{false};
    QProgressDialog progress(
        QStringLiteral("Exporting %1 x %2 pixels...").arg(size.width()).arg(size.height()),
        QStringLiteral("Cancel"), 0, 0, over);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    QFutureWatcher<ExportResult> watcher;
    QEventLoop waiting;
    connect(&watcher, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    const PictureFormat format = PictureFormatOf(path).value_or(PictureFormat::Png);
    // A PNG is drawn band by band and says how far it is; SVG and PDF only that they go on.
    if (format == PictureFormat::Png) {
        progress.setRange(0, 100);
        connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress,
                &QProgressDialog::setValue);
    }
    watcher.setFuture(QtConcurrent::run(
        [&inputs, size, format, &bytes, &path, &cancel](QPromise<ExportResult>& promise) {
            promise.setProgressRange(0, 100);
            promise.addResult(ExportPicture(
                inputs, size, format, bytes, path, cancel,
                [&promise](int done, int total) { promise.setProgressValue(100 * done / total); }));
        }));
    if (!watcher.isFinished()) {
        waiting.exec();
    }
    const ExportResult result = watcher.result();
    progress.reset();
    if (!result.written && !result.cancelled) {
        QMessageBox::warning(over, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot export %1: %2.").arg(path, result.error));
    }
    return result;
}

AnimationWritten CChildFrame::ExportAnimation(const AnimationPlan& plan, QSize size,
                                              const QString& path) {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return {};
    }
    QWidget* over = GetMDIFrame() != nullptr ? static_cast<QWidget*>(GetMDIFrame()) : this;
    // The window's scene at its own depth: a flight's frames follow the zoom from there.
    FractalInputs window = view->Inputs();
    window.scene = Scene();
    std::atomic<bool> cancel{false};
    const int frames = FrameCount(plan);
    QProgressDialog progress(QStringLiteral("Exporting %1 frames of %2 x %3 pixels...")
                                 .arg(frames)
                                 .arg(size.width())
                                 .arg(size.height()),
                             QStringLiteral("Cancel"), 0, 100, over);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    QFutureWatcher<AnimationWritten> watcher;
    QEventLoop waiting;
    connect(&watcher, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress,
            &QProgressDialog::setValue);
    watcher.setFuture(QtConcurrent::run(
        [&window, &plan, size, &path, &cancel](QPromise<AnimationWritten>& promise) {
            promise.setProgressRange(0, 100);
            promise.addResult(::ExportAnimation(
                window, plan, size, path, cancel,
                [&promise](int done, int total) { promise.setProgressValue(100 * done / total); }));
        }));
    if (!watcher.isFinished()) {
        waiting.exec();
    }
    const AnimationWritten result = watcher.result();
    progress.reset();
    if (!result.written && !result.cancelled) {
        QMessageBox::warning(over, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot export %1: %2.").arg(path, result.error));
    }
    return result;
}
