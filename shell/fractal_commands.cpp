// The main window's commands that a fractal window carries out for itself: copy, export and
// print what it shows.
#include "shell/fractal_window.h"

#include "document/picture_export.h"
#include "render/picture_pool.h"
#include "shell/export_dialog.h"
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

void CChildFrame::ExportAsked() {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return;
    }
    QWidget* over = GetMDIFrame() != nullptr ? static_cast<QWidget*>(GetMDIFrame()) : this;
    const std::optional<QSize> size = AskExportSize(over, view->Inputs(), view->size());
    if (!size) {
        return;
    }
    const FileFormat formats[] = {FileFormat::Png, FileFormat::Svg, FileFormat::Pdf};
    const QString path =
        SaveFileName(over, QStringLiteral("Export"), QStringLiteral("fractal.png"), formats);
    if (!path.isEmpty()) {
        Export(*size, path);
    }
}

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

namespace {

// Runs work(cancel, progress) on the thread pool while the interface thread shows a progress
// dialog with the text and Cancel, the percent where `counted` (else only that it goes on); waits
// in an event loop that the work's end quits. Says in a message why nothing was written, unless
// it was cancelled.
template <typename Result, typename Work>
Result WithProgress(QWidget* over, const QString& text, bool counted, const QString& path,
                    const Work& work) {
    std::atomic<bool> cancel{false};
    QProgressDialog progress(text, QStringLiteral("Cancel"), 0, counted ? 100 : 0, over);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&cancel] { cancel = true; });
    QFutureWatcher<Result> watcher;
    QEventLoop waiting;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    if (counted) {
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress,
                         &QProgressDialog::setValue);
    }
    watcher.setFuture(
        QtConcurrent::run(&PicturePool(), [&work, &cancel](QPromise<Result>& promise) {
            promise.setProgressRange(0, 100);
            promise.addResult(work(cancel, [&promise](int done, int total) {
                promise.setProgressValue(100 * done / total);
            }));
        }));
    if (!watcher.isFinished()) {
        waiting.exec();
    }
    const Result result = watcher.result();
    progress.reset();
    if (!result.written && !result.cancelled) {
        QMessageBox::warning(over, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot export %1: %2.").arg(path, result.error));
    }
    return result;
}

} // namespace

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
    const PictureFormat format = PictureFormatOf(path).value_or(PictureFormat::Png);
    // Drawn on the thread pool; a PNG is drawn band by band and says how far it is, SVG and PDF
    // only that they go on.
    return WithProgress<ExportResult>(
        over, QStringLiteral("Exporting %1 x %2 pixels...").arg(size.width()).arg(size.height()),
        format == PictureFormat::Png, path,
        [&inputs, size, format, &bytes, &path](const std::atomic<bool>& cancel,
                                               const PictureProgress& told) {
            return ExportPicture(inputs, size, format, bytes, path, cancel, told);
        });
}

AnimationWritten CChildFrame::ExportAnimation(const AnimationPlan& plan, QSize size,
                                              const QString& path) {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return {};
    }
    QWidget* over = GetMDIFrame() != nullptr ? static_cast<QWidget*>(GetMDIFrame()) : this;
    // A flight's frames follow the zoom from the window's own depth.
    const FractalInputs window = view->Inputs();
    return WithProgress<AnimationWritten>(
        over,
        QStringLiteral("Exporting %1 frames of %2 x %3 pixels...")
            .arg(FrameCount(plan))
            .arg(size.width())
            .arg(size.height()),
        true, path,
        [&window, &plan, size, &path](const std::atomic<bool>& cancel,
                                      const PictureProgress& told) {
            return ::ExportAnimation(window, plan, size, path, cancel, told);
        });
}
