#include "torvelin_doc.h"

#include <QSaveFile>

bool CTorvelinDoc::OnSaveDocument(const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    pathName = path;
    return true;
}
