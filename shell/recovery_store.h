// Recovery files: the state of open windows that differs from their files, kept while the program
// runs so that a crash, a killed process or a power cut loses nothing.
//
// Each running program has a session in the recovery folder: a lock file (held for as long as
// the program runs, so that no other program takes or deletes its files) and one document per
// window, written whole or not at all. A session whose lock is gone or free belongs to a program
// that has ended: its files are offered on the next start.
#pragma once

#include "document/fractal_document.h"

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A recovery file of an ended program.
struct RecoveredFile {
    QString path;
    FractalDocument document;
    QDateTime written;
    // The file the window had been opened from or saved to, empty for none.
    QString savedPath;
};

class RecoveryStore {
public:
    // The recovery folder: recovery/ in the user's application data folder.
    static QString DefaultFolder();

    explicit RecoveryStore(QString folder = DefaultFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Takes this program's lock; false (and nothing is written) when the folder cannot be made.
    bool Open();
    bool IsOpen() const { return lock != nullptr; }

    // Writes the document of the window with this key, whole or not at all, with the file the
    // window was opened from or saved to (empty for none); false if it could not be written.
    bool Write(int key, const QByteArray& document, const QString& savedPath = {});
    // Removes the window's file, if it has one.
    void Remove(int key);
    // The keys of the windows that have a file now.
    QList<int> Keys() const;
    // A clean exit: every file of this program and its lock go.
    void Close();

    // The readable files of ended programs, oldest first. Their sessions are taken over, so that
    // no other program offers them at the same time, until Release or Discard.
    QList<RecoveredFile> TakeEnded();
    // Deletes the files and the sessions they belong to.
    void Discard(const QList<RecoveredFile>& files);
    // Leaves the files for a later start.
    void Release();

private:
    QString PathOf(int key) const;
    // Where the file a window's recovery file stands for is named, beside it.
    static QString SavedPathFileOf(const QString& recoveryFile);

    QString folder;
    QString session;
    std::unique_ptr<QLockFile> lock;
    // Locks of ended programs' sessions, held while their files are offered.
    std::vector<std::unique_ptr<QLockFile>> taken;
    QStringList takenSessions;
};
