/*
 * Keeps documents on disk under names made of a session, a '-' and a window key, with a lock file
 * per session telling whether its program still runs. Open must succeed before Write, Remove or
 * Keys do anything, and Close deletes the session's files and frees its lock. TakeEnded works on
 * other sessions: it locks those that are free and reads their documents, and the locks stay held
 * until Discard deletes the files or Release leaves them for later.
 */
#include "shell/recovery_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

namespace {

constexpr const char* kLockEnding = ".lock";
constexpr const char* kFileEnding = ".torvelin";
constexpr const char* kSavedPathEnding = ".from";

// A lock that only a running program holds: never taken for stale because of its age.
std::unique_ptr<QLockFile> MakeLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

// The session a recovery file belongs to: its name up to the last '-'.
QString SessionOf(const QString& fileName) {
    // "812_1700_0-3.torvelin" gives "812_1700_0". Keys must not be negative, since a minus sign
    // would be taken for the separator.
    return fileName.left(fileName.lastIndexOf(QLatin1Char('-')));
}

} // namespace

QString RecoveryStore::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

RecoveryStore::RecoveryStore(QString folder) : folder(std::move(folder)) {}

RecoveryStore::~RecoveryStore() {
    // This store's own files stay on disk unless Close ran before; its lock is freed with the
    // member, so a later start can offer them.
    Release();
}

bool RecoveryStore::Open() {
    if (lock) {
        return true;
    }
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // Unique among the programs that share the folder, now and later, and among the stores of
    // one program opened within the same millisecond.
    static std::atomic<int> opened{0};
    // Joined by underscores, because SessionOf and Keys rely on '-' standing only before the key.
    session = QStringLiteral("%1_%2_%3")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QDateTime::currentMSecsSinceEpoch())
                  .arg(opened++);
    auto own = MakeLock(folder + QLatin1Char('/') + session + QLatin1String(kLockEnding));
    if (!own->tryLock(0)) {
        return false;
    }
    lock = std::move(own);
    return true;
}

QString RecoveryStore::PathOf(int key) const {
    return folder + QLatin1Char('/') + session + QLatin1Char('-') + QString::number(key) +
           QLatin1String(kFileEnding);
}

QString RecoveryStore::SavedPathFileOf(const QString& recoveryFile) {
    // The path must end in kFileEnding, which is cut off by length: "s-3.torvelin" becomes
    // "s-3.from".
    return recoveryFile.chopped(static_cast<qsizetype>(qstrlen(kFileEnding))) +
           QLatin1String(kSavedPathEnding);
}

bool RecoveryStore::Write(int key, const QByteArray& document, const QString& savedPath) {
    if (!lock) {
        return false;
    }
    // The file's name first: a document is never offered with another window's.
    const QString from = SavedPathFileOf(PathOf(key));
    // A name left from an earlier write has to go, or TakeEnded would pair the document with a
    // file it no longer stands for.
    if (savedPath.isEmpty()) {
        QFile::remove(from);
    } else {
        QSaveFile name(from);
        const QByteArray bytes = savedPath.toUtf8();
        if (!name.open(QIODevice::WriteOnly) || name.write(bytes) != bytes.size() ||
            !name.commit()) {
            return false;
        }
    }
    // Data goes to a temporary file that replaces the old one on commit, so a failed or short
    // write leaves the previous document in place.
    QSaveFile file(PathOf(key));
    return file.open(QIODevice::WriteOnly) && file.write(document) == document.size() &&
           file.commit();
}

void RecoveryStore::Remove(int key) {
    if (lock) {
        // The document goes first: if the program dies between the two, the leftover name file is
        // not offered, as TakeEnded looks for documents.
        QFile::remove(PathOf(key));
        QFile::remove(SavedPathFileOf(PathOf(key)));
    }
}

QList<int> RecoveryStore::Keys() const {
    QList<int> keys;
    if (!lock) {
        return keys;
    }
    const QString prefix = session + QLatin1Char('-');
    for (const QString& name : QDir(folder).entryList(
             {prefix + QLatin1Char('*') + QLatin1String(kFileEnding)}, QDir::Files)) {
        bool whole = false;
        const int key = name.mid(prefix.size(), name.size() - prefix.size() -
                                                    static_cast<qsizetype>(qstrlen(kFileEnding)))
                            .toInt(&whole);
        // The reverse of PathOf: "s-12.torvelin" yields 12, and a name whose middle is not a whole
        // number is passed over.
        if (whole) {
            keys.append(key);
        }
    }
    return keys;
}

void RecoveryStore::Close() {
    if (!lock) {
        return;
    }
    // The files go while the lock is still held, so no other program can take the session over
    // halfway; Keys and Remove also need the lock set.
    for (const int key : Keys()) {
        Remove(key);
    }
    lock->unlock();
    lock.reset();
}

QList<RecoveredFile> RecoveryStore::TakeEnded() {
    QList<RecoveredFile> files;
    const QDir dir(folder);
    QStringList sessions;
    for (const QString& name :
         dir.entryList({QLatin1Char('*') + QLatin1String(kFileEnding)}, QDir::Files)) {
        const QString owner = SessionOf(name);
        if (owner.isEmpty() || owner == session) {
            continue;
        }
        // Each session is locked once, at its first file; trying again for its second would fail
        // against the lock already held here and lose that file.
        if (!sessions.contains(owner)) {
            // A lock held by a running program is not taken; one whose program has ended is.
            auto other = MakeLock(dir.filePath(owner + QLatin1String(kLockEnding)));
            if (!other->tryLock(0)) {
                continue;
            }
            taken.push_back(std::move(other));
            takenSessions.append(owner);
            sessions.append(owner);
        }
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        DocumentRead read = ReadDocument(file.readAll());
        // An unreadable document is left out of the list, but its session stays taken, so Discard
        // can still delete it.
        if (read.document) {
            QString savedPath;
            QFile from(SavedPathFileOf(file.fileName()));
            if (from.open(QIODevice::ReadOnly)) {
                savedPath = QString::fromUtf8(from.readAll());
            }
            files.append({file.fileName(), std::move(*read.document),
                          QFileInfo(file).lastModified(), savedPath});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const RecoveredFile& a, const RecoveredFile& b) { return a.written < b.written; });
    return files;
}

void RecoveryStore::Discard(const QList<RecoveredFile>& files) {
    for (const RecoveredFile& file : files) {
        QFile::remove(file.path);
        QFile::remove(SavedPathFileOf(file.path));
    }
    // Files of those sessions that could not be read go with them.
    QDir dir(folder);
    // Every document of the taken sessions goes, even one not in the list passed in. The '-' in
    // the pattern keeps session "8_1_1" from matching files of "8_1_10".
    for (const QString& owner : takenSessions) {
        for (const QString& name :
             dir.entryList({owner + QStringLiteral("-*") + QLatin1String(kFileEnding),
                            owner + QStringLiteral("-*") + QLatin1String(kSavedPathEnding)},
                           QDir::Files)) {
            dir.remove(name);
        }
    }
    // The locks are freed last, so no other program can offer files that are being deleted.
    Release();
}

void RecoveryStore::Release() {
    // Unlocking removes the lock file: a session without one has ended.
    for (const auto& other : taken) {
        other->unlock();
    }
    taken.clear();
    takenSessions.clear();
}
