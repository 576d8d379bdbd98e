// Keeps the recovery files of the main window's children up to date while the program runs, and
// offers an ended program's files at start-up in the "Recovered work" dialog.
#pragma once

#include "shell/recovery_store.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

class MdiChildFrame;
class QMdiArea;
class QWidget;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // How often the files are brought up to date, and how long after the last edit.
    static constexpr int kEveryMs = 30'000;
    static constexpr int kAfterEditMs = 1'500;

    // Keeps the windows of the workspace; `open` opens a recovered document as a window, and the
    // dialog stands over `window`.
    using Opener = std::function<MdiChildFrame*(const FractalDocument&)>;
    RecoveryKeeper(QWidget& window, QMdiArea& workspace, Opener open);
    ~RecoveryKeeper() override;

    // Takes this program's lock and starts keeping the files.
    void Start();
    // An edit was finished: the files follow shortly, once edits pause.
    void Edited();
    // Writes the file of every window whose state differs from its file (or that has none),
    // and removes every other.
    void Sync();
    // A clean exit: the files go.
    void Close();

    // Shows the "Recovered work" dialog if ended programs left files: opens them all, keeps them
    // for later, or discards them. Returns how many windows were opened.
    int OfferRecoveredWork();

private:
    QWidget& window;
    QMdiArea& workspace;
    Opener open;
    RecoveryStore store;
    QTimer every;
    QTimer afterEdit;
    // What each window's file holds, so that an unchanged state is not written again.
    std::map<int, QByteArray> written;
};

// The line the dialog lists for a file: the kind, the holder and when it was written.
QString RecoveredEntry(const RecoveredFile& file);
