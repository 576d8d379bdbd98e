// The files Torvelin writes, one row each: the ending of their names, what a file dialog calls
// them, whether they are films, and how large a picture they hold. Every choice of a format by a
// file's name, and every limit of a picture's or a film's size, reads this table.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

enum class FileFormat { Png, Svg, Pdf, Document, Gif, WebM, Mp4, Apng };

struct FileFormatRow {
    FileFormat format;
    // The ending a new file of the format is given, and one more it is known by, if any.
    std::string_view ending;
    std::string_view alsoEnding;
    // What a file dialog calls it.
    std::string_view description;
    bool film = false;
    // The fewest and the most pixels each way (none for a document).
    int leastSide = 0;
    int mostSide = 0;
};

// A PDF's page is at most 16384 points each way; a film's frames at most 8192 pixels.
inline constexpr FileFormatRow kFileFormats[] = {
    {FileFormat::Png, ".png", "", "PNG image", false, 1, 200000},
    {FileFormat::Svg, ".svg", "", "SVG drawing", false, 1, 200000},
    {FileFormat::Pdf, ".pdf", "", "PDF document", false, 1, 16384},
    {FileFormat::Document, ".torvelin", "", "Torvelin document", false, 0, 0},
    {FileFormat::Gif, ".gif", "", "GIF animation", true, 2, 8192},
    {FileFormat::WebM, ".webm", "", "WebM video", true, 2, 8192},
    {FileFormat::Mp4, ".mp4", "", "MP4 video", true, 2, 8192},
    {FileFormat::Apng, ".png", ".apng", "Animated PNG", true, 2, 8192},
};

constexpr const FileFormatRow& RowOf(FileFormat format) {
    for (const FileFormatRow& row : kFileFormats) {
        if (row.format == format) {
            return row;
        }
    }
    return kFileFormats[0];
}

// The format a file's name ends in (in any case): among the films where `film`, otherwise among
// the pictures and documents. Nothing for another ending.
std::optional<FileFormat> FileFormatOf(const QString& path, bool film);
// The file dialog's filter of the format, "PNG image (*.png)".
QString DialogFilter(FileFormat format);
// The path as given where it ends in a format of its kind (film or not), otherwise with the
// format's ending added.
QString WithEnding(const QString& path, FileFormat format);
