// The document inside a picture Torvelin wrote: a PNG's text chunk or an SVG's metadata.
#include "document/picture_reading.h"

#include "document/picture_writers.h"

#include "document/fractal_document.h"

#include <QFile>
#include <QImageReader>
#include <QXmlStreamReader>

namespace {

// How many elements of an SVG are looked through for the document, which comes first.
constexpr int kElementsBeforeDocument = 16;

bool LooksLikePng(const QByteArray& start) {
    return start.startsWith("\x89PNG\r\n\x1a\n");
}

// A byte-order mark is not whitespace, so trimming leaves it in place and it needs a test of its
// own.
bool LooksLikeXml(const QByteArray& start) {
    return start.trimmed().startsWith('<') || start.startsWith("\xEF\xBB\xBF<");
}

} // namespace

std::optional<QByteArray> DocumentInPicture(QIODevice& picture) {
    // Peeking leaves the device where it was, so the PNG or XML reader below still starts at the
    // first byte.
    const QByteArray start = picture.peek(64);
    if (LooksLikePng(start)) {
        QImageReader reader(&picture, "png");
        const QString text = reader.text(QString::fromLatin1(kDocumentTextKey));
        if (text.isEmpty()) {
            return std::nullopt;
        }
        return text.toUtf8();
    }
    if (!LooksLikeXml(start)) {
        return std::nullopt;
    }
    // The document comes before the drawing: only the first few elements are read.
    QXmlStreamReader xml(&picture);
    int elements = 0;
    // In an SVG from WriteSvg the document is the fourth element, after svg, title and metadata,
    // well within the limit. Malformed XML also ends the loop, since atEnd() turns true on an
    // error.
    while (!xml.atEnd() && elements < kElementsBeforeDocument) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        ++elements;
        if (elements == 1 && xml.name() != QLatin1String("svg")) {
            return std::nullopt;
        }
        // Matched by local name and namespace, so the prefix in the file does not matter.
        if (xml.name() == QLatin1String("document") &&
            xml.namespaceUri() == QLatin1String(kDocumentNamespace)) {
            // Reading the text turns the entities XmlEscaped wrote back into characters; a child
            // element inside it is an error, caught below.
            const QString text = xml.readElementText();
            if (xml.hasError() || text.isEmpty()) {
                return std::nullopt;
            }
            return text.toUtf8();
        }
    }
    return std::nullopt;
}

// `error` must not be null: the failures found here write through it unchecked.
std::optional<QByteArray> ReadDocumentOrPicture(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray start = file.peek(64);
    if (start.startsWith("%PDF-")) {
        *error = QStringLiteral("it is a PDF, which Torvelin exports but cannot open; open the "
                                "PNG or SVG export, or the saved document, instead");
        return std::nullopt;
    }
    // XML that is no SVG also ends here, with the error below, and is never tried as a plain
    // document.
    if (LooksLikePng(start) || LooksLikeXml(start)) {
        std::optional<QByteArray> inside = DocumentInPicture(file);
        if (!inside) {
            *error = QStringLiteral("the picture holds no Torvelin document");
        }
        return inside;
    }
    file.close();
    return ReadDocumentFile(path, error);
}
