// The list of recently used files, kept in the settings.
#pragma once

#include <QStringList>

class RecentFileList {
public:
    static constexpr int kSize = 4;

    RecentFileList();

    const QStringList& Files() const { return files; }
    // Puts the file first, dropping an older entry for it and any beyond the fourth.
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    void Save() const;

    QStringList files;
};
