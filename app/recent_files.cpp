/*
 * Keeps a short list of absolute paths, newest first, and mirrors it in numbered settings entries.
 * The constructor reads them once; each change writes all of them back.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int i) {
    return kSection + QStringLiteral("/File%1").arg(i + 1);
}

} // namespace

RecentFileList::RecentFileList() {
    const QSettings settings;
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.value(EntryKey(i)).toString();
        if (!path.isEmpty() && !files.contains(path)) {
            files.append(path);
        }
    }
}

void RecentFileList::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removed before it is put in front, so a reopened file moves up: a, b, c becomes c, a, b.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kSize) {
        files.removeLast();
    }
    Save();
}

void RecentFileList::Remove(const QString& path) {
    files.removeAll(path);
    Save();
}

void RecentFileList::Save() const {
    QSettings settings;
    for (int i = 0; i < kSize; ++i) {
        if (i < files.size()) {
            settings.setValue(EntryKey(i), files.at(i));
        } else {
            // Clears slots past the end, or removed files would return at the next start.
            settings.remove(EntryKey(i));
        }
    }
}
