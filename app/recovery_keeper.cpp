/*
 * Keeps a recovery file for each open window with unsaved content, and offers files left by an
 * ended run. Two timers lead to Sync, which compares the windows with what was last written and
 * then writes or removes files. Start must have opened the store before Edited or Sync do
 * anything. OfferRecoveredWork opens the recovered documents through the callback given to the
 * constructor and ends in a Sync.
 */
#include "app/recovery_keeper.h"

#include "document/gallery.h"
#include "editor/advanced_frame.h"
#include "fractals/kinds.h"
#include "shell/mdi_child.h"
#include "shell/torvelin_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <set>

// The timers are only set up here; neither runs until Start or Edited starts it.
RecoveryKeeper::RecoveryKeeper(QWidget& window, QMdiArea& workspace, Opener open)
    : QObject(&window), window(window), workspace(workspace), open(std::move(open)) {
    every.setInterval(kEveryMs);
    afterEdit.setInterval(kAfterEditMs);
    afterEdit.setSingleShot(true);
    connect(&every, &QTimer::timeout, this, &RecoveryKeeper::Sync);
    connect(&afterEdit, &QTimer::timeout, this, &RecoveryKeeper::Sync);
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::Start() {
    if (store.Open()) {
        every.start();
    }
}

// Starting a running timer sets it back to its full delay, so a burst of edits leads to one Sync
// after the last of them. The repeating timer still saves during a long burst.
void RecoveryKeeper::Edited() {
    if (store.IsOpen()) {
        afterEdit.start();
    }
}

void RecoveryKeeper::Sync() {
    if (!store.IsOpen()) {
        return;
    }
    std::set<int> kept;
    for (QMdiSubWindow* child : workspace.subWindowList()) {
        const auto* frame = qobject_cast<const MdiChildFrame*>(child);
        // A closed window waits to be deleted, hidden: its file goes.
        if (frame == nullptr || frame->isHidden()) {
            continue;
        }
        const std::optional<FractalDocument> content = frame->DocumentContent();
        // A blank window and the pane have nothing to recover.
        if (!content || content->scene.typeKey.empty()) {
            continue;
        }
        // Compared in written form, so a window whose edits were undone back to the saved content
        // counts as saved, and its file is removed below.
        const QByteArray bytes = WriteDocument(*content);
        if (bytes == frame->SavedContent()) {
            continue;
        }
        const int key = frame->RecoveryKey();
        kept.insert(key);
        const QString savedPath =
            frame->GetDocument() != nullptr ? frame->GetDocument()->GetPathName() : QString();
        // The path is part of the comparison, so a new path alone also causes a write. `written`
        // changes only after a successful write, which makes the next Sync try a failed one again.
        if (written[key] != bytes + savedPath.toUtf8() && store.Write(key, bytes, savedPath)) {
            written[key] = bytes + savedPath.toUtf8();
        }
    }
    // Whatever was not kept above loses its file: closed, blank and saved windows alike.
    for (const int key : store.Keys()) {
        if (kept.count(key) == 0) {
            store.Remove(key);
            written.erase(key);
        }
    }
}

void RecoveryKeeper::Close() {
    every.stop();
    afterEdit.stop();
    store.Close();
    // Forgotten so that a store opened again later gets every unsaved window written anew.
    written.clear();
}

// A scene of depth 5 saved as "work/snow.dat" reads as its label, then ", dubina: 5 - snow.dat, "
// and the time in the user's own format.
QString RecoveredEntry(const RecoveredFile& file) {
    const FractalScene& scene = file.document.scene;
    const QString label = QString::fromStdString(SceneLabel(scene));
    const bool editor = file.document.holder == FractalDocument::Holder::Editor;
    QString entry = editor ? QStringLiteral("%1, model editor").arg(label)
                           : QStringLiteral("%1, dubina: %2").arg(label).arg(scene.depth);
    if (!file.savedPath.isEmpty()) {
        entry += QStringLiteral(" - ") + QFileInfo(file.savedPath).fileName();
    }
    return entry + QStringLiteral(", ") + QLocale().toString(file.written, QLocale::ShortFormat);
}

int RecoveryKeeper::OfferRecoveredWork() {
    const QList<RecoveredFile> files = store.TakeEnded();
    if (files.isEmpty()) {
        store.Release();
        return 0;
    }
    QStringList entries;
    for (const RecoveredFile& file : files) {
        entries << RecoveredEntry(file);
    }
    QMessageBox ask(
        QMessageBox::Question, QStringLiteral("Recovered work"),
        files.size() == 1
            ? QStringLiteral("Torvelin ended without saving one window:")
            : QStringLiteral("Torvelin ended without saving %1 windows:").arg(files.size()),
        QMessageBox::NoButton, &window);
    ask.setInformativeText(entries.join(QLatin1Char('\n')));
    QPushButton* openAll = ask.addButton(QStringLiteral("&Open All"), QMessageBox::AcceptRole);
    QPushButton* later = ask.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
    QPushButton* discard = ask.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    ask.setDefaultButton(openAll);
    // Escape or closing the box counts as Later, so dismissing the question never discards the
    // work.
    ask.setEscapeButton(later);
    ask.exec();
    if (ask.clickedButton() == discard) {
        store.Discard(files);
        return 0;
    }
    if (ask.clickedButton() != openAll) {
        store.Release();
        return 0;
    }
    int opened = 0;
    for (const RecoveredFile& file : files) {
        MdiChildFrame* frame = open(file.document);
        if (frame == nullptr) {
            continue;
        }
        ++opened;
        // The window stands for its file again, its recovered edits not yet saved there.
        if (!file.savedPath.isEmpty() && frame->GetDocument() != nullptr) {
            frame->GetDocument()->SetPathName(file.savedPath);
            QFile saved(file.savedPath);
            DocumentRead read;
            if (saved.open(QIODevice::ReadOnly)) {
                read = ReadDocument(saved.readAll());
            }
            // The file's content is read and written again, so that Sync compares two texts from
            // the same writer. If it cannot be read, the saved content is empty and the window
            // counts as unsaved.
            frame->SetSavedContent(read.document ? WriteDocument(*read.document) : QByteArray());
            frame->SetModified(true);
        }
        // Recovered edits are not saved anywhere yet.
        if (qobject_cast<AdvancedFrame*>(frame) != nullptr) {
            frame->SetModified(true);
        }
    }
    // This program keeps them now, in files of its own.
    store.Discard(files);
    // Run at once, so that the opened windows need not wait for a timer to get their recovery
    // files.
    Sync();
    return opened;
}
