// The main window's commands that a fractal window carries out for itself: copy, export and
// print what it shows.
#include "shell/fractal_window.h"

#include "document/picture_export.h"
#include "render/picture_pool.h"
#include "shell/export_dialog.h"
#include "shell/mdi_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <functional>
#include <memory>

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

// Runs work(cancel, progress) on the thread pool while a progress dialog over `over` shows the
// text and Cancel, the percent where `counted` (else only that it goes on), and returns at once.
// When the work ends, the dialog goes, a message says why nothing was written (unless it was
// cancelled), and `done` is told. The work keeps what it needs by value; closing the dialog's
// window cancels it.
template <typename Result>
void StartWithProgress(
    QWidget* over, const QString& text, bool counted, const QString& path,
    std::function<Result(const std::atomic<bool>& cancel, const PictureProgress& told)> work,
    std::function<void(const Result&)> done) {
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto* progress =
        new QProgressDialog(text, QStringLiteral("Cancel"), 0, counted ? 100 : 0, over);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    auto* watcher = new QFutureWatcher<Result>(progress);
    QObject::connect(progress, &QProgressDialog::canceled, progress, [cancel] { *cancel = true; });
    QObject::connect(progress, &QObject::destroyed, [cancel] { *cancel = true; });
    if (counted) {
        QObject::connect(watcher, &QFutureWatcherBase::progressValueChanged, progress,
                         &QProgressDialog::setValue);
    }
    QObject::connect(watcher, &QFutureWatcherBase::finished, progress,
                     [watcher, progress, over, path, done = std::move(done)] {
                         const Result result = watcher->result();
                         progress->hide();
                         progress->deleteLater();
                         if (!result.written && !result.cancelled) {
                             QMessageBox::warning(
                                 over, QStringLiteral("Torveli"),
                                 QStringLiteral("Cannot export %1: %2.").arg(path, result.error));
                         }
                         if (done) {
                             done(result);
                         }
                     });
    watcher->setFuture(QtConcurrent::run(
        &PicturePool(), [work = std::move(work), cancel](QPromise<Result>& promise) {
            promise.setProgressRange(0, 100);
            promise.addResult(work(*cancel, [&promise](int finished, int total) {
                promise.setProgressValue(100 * finished / total);
            }));
        }));
}

} // namespace

bool CChildFrame::Export(QSize size, const QString& path, ExportDone done) {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return false;
    }
    QWidget* over = GetMDIFrame() != nullptr ? static_cast<QWidget*>(GetMDIFrame()) : this;
    const std::optional<FractalDocument> document = DocumentContent();
    const QByteArray bytes = document ? WriteDocument(*document) : QByteArray();
    // The worker draws from its own inputs, scene and all: the window may change, or close,
    // while it works.
    const FractalInputs inputs = view->Inputs();
    const PictureFormat format = PictureFormatOf(path).value_or(PictureFormat::Png);
    // A PNG is drawn band by band and says how far it is, SVG and PDF only that they go on.
    StartWithProgress<ExportResult>(
        over, QStringLiteral("Exporting %1 x %2 pixels...").arg(size.width()).arg(size.height()),
        format == PictureFormat::Png, path,
        [inputs, size, format, bytes, path](const std::atomic<bool>& cancel,
                                            const PictureProgress& told) {
            return ExportPicture(inputs, size, format, bytes, path, cancel, told);
        },
        std::move(done));
    return true;
}

bool CChildFrame::ExportAnimation(const AnimationPlan& plan, QSize size, const QString& path,
                                  std::function<void(const AnimationWritten&)> done) {
    CTorvelinView* view = View();
    if (view == nullptr) {
        return false;
    }
    QWidget* over = GetMDIFrame() != nullptr ? static_cast<QWidget*>(GetMDIFrame()) : this;
    // A flight's frames follow the zoom from the window's own depth.
    const FractalInputs window = view->Inputs();
    StartWithProgress<AnimationWritten>(
        over,
        QStringLiteral("Exporting %1 frames of %2 x %3 pixels...")
            .arg(FrameCount(plan))
            .arg(size.width())
            .arg(size.height()),
        true, path,
        [window, plan, size, path](const std::atomic<bool>& cancel, const PictureProgress& told) {
            return ::ExportAnimation(window, plan, size, path, cancel, told);
        },
        std::move(done));
    return true;
}
