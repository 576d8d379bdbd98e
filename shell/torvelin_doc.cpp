/*
 * Writes through a temporary file that replaces the target only on commit; the document's path
 * changes only once that has succeeded.
 */
#include "shell/torvelin_doc.h"

#include <QSaveFile>

bool CTorvelinDoc::OnSaveDocument(const QString& path, const QByteArray& contents, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    pathName = path;
    return true;
}
