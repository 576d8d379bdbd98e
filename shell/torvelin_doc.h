// The document of every child window. It holds no data: saving writes an empty file and opening
// reads nothing.
#pragma once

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

    // Writes the document (nothing) to the file; on failure says why in error.
    bool OnSaveDocument(const QString& path, QString* error);

private:
    DocTemplate& docTemplate;
    QString pathName;
};
