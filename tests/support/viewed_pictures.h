// Pictures as other programs show them: a PDF's first page rasterized by poppler's pdftoppm, an
// SVG by librsvg's rsvg-convert. Null images when the program cannot read the file.
#pragma once

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// `smooth`: with the reader's antialiasing, as it shows pages on screen; without, pixel for pixel.
inline QImage FirstPdfPage(const QString& pdfPath, int dotsPerInch, bool smooth = true) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    QStringList args{QStringLiteral("-r"),   QString::number(dotsPerInch),
                     QStringLiteral("-png"), QStringLiteral("-singlefile"),
                     QStringLiteral("-f"),   QStringLiteral("1"),
                     QStringLiteral("-l"),   QStringLiteral("1")};
    if (!smooth) {
        args << QStringLiteral("-aa") << QStringLiteral("no") << QStringLiteral("-aaVector")
             << QStringLiteral("no");
    }
    pdftoppm.start(QStringLiteral("pdftoppm"), args << pdfPath << stem);
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
        return {};
    }
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// An SVG at its own size, as librsvg draws it.
inline QImage SvgAtItsSize(const QString& svgPath) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("drawing.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {svgPath, QStringLiteral("-o"), png});
    if (!rsvg.waitForFinished(60000) || rsvg.exitCode() != 0) {
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// The smallest box holding every pixel darker than mid-grey, within `area`.
inline QRect InkBox(const QImage& image, const QRect& area) {
    QRect box;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}
