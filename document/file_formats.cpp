/*
 * Matches file names to rows of kFileFormats by their last ending, in any case, and builds dialog
 * filters and completed names from the same rows. The film flag decides which row a shared ending
 * such as .png means.
 */
#include "document/file_formats.h"

#include <QFileInfo>

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::optional<FileFormat> FileFormatOf(const QString& path, bool film) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        return std::nullopt;
    }
    const QString ending = QLatin1Char('.') + suffix;
    for (const FileFormatRow& row : kFileFormats) {
        if (row.film == film && (ending == Latin1(row.ending) ||
                                 (!row.alsoEnding.empty() && ending == Latin1(row.alsoEnding)))) {
            return row.format;
        }
    }
    return std::nullopt;
}

QString DialogFilter(FileFormat format) {
    const FileFormatRow& row = RowOf(format);
    return QStringLiteral("%1 (*%2)").arg(Latin1(row.description), Latin1(row.ending));
}

QString WithEnding(const QString& path, FileFormat format) {
    // A picture's name that ends in a document's ending is no picture's.
    const std::optional<FileFormat> known = FileFormatOf(path, RowOf(format).film);
    // A size limit above 0 marks a picture or film. For Png, "a.svg" stays as it is, while
    // "a.torvelin" becomes "a.torvelin.png".
    if (known && (RowOf(*known).mostSide > 0) == (RowOf(format).mostSide > 0)) {
        return path;
    }
    return path + Latin1(RowOf(format).ending);
}
