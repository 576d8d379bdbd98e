// The document inside a picture Torvelin wrote, and the bytes of a document in any file File >
// Open takes.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

// The document inside a PNG or SVG this program exported, read from the start of the file only;
// nothing when the bytes are neither or hold none.
std::optional<QByteArray> DocumentInPicture(QIODevice& picture);

// The bytes of the document in a file: a document itself, or a PNG or SVG that carries one.
// Nothing, with `error` saying why, for a file that cannot be read or a picture without one.
std::optional<QByteArray> ReadDocumentOrPicture(const QString& path, QString* error);
