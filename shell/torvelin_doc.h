// The document of every child window: its file. What is written is the window's own state (see
// fractal_document.h), handed over when saving.
#pragma once

#include <QByteArray>
#include <QString>

class DocTemplate;

class CTorvelinDoc {
public:
    explicit CTorvelinDoc(DocTemplate& docTemplate) : docTemplate(docTemplate) {}
    CTorvelinDoc(const CTorvelinDoc&) = delete;
    CTorvelinDoc& operator=(const CTorvelinDoc&) = delete;

    DocTemplate& GetDocTemplate() const { return docTemplate; }

    bool OnNewDocument() {
        pathName.clear();
        return true;
    }

    const QString& GetPathName() const { return pathName; }
    void SetPathName(const QString& path) { pathName = path; }

    // Writes the contents to the file, whole or not at all; on failure says why in error.
    bool OnSaveDocument(const QString& path, const QByteArray& contents, QString* error);

private:
    DocTemplate& docTemplate;
    QString pathName;
};
