/*
 * Asks the user the two things an export needs, the picture's size and the file's name, and turns
 * counts of pixels and bytes into text for those questions. Each dialog runs to its end inside the
 * call, and a cancelled one comes back as an empty value, so a caller can stop there. Nothing is
 * drawn or written here.
 */
#include "shell/export_dialog.h"

#include "document/picture_export.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>

QString PixelsText(long long pixels) {
    if (pixels >= 1'000'000'000LL) {
        return QStringLiteral("%1 billion").arg(static_cast<double>(pixels) / 1e9, 0, 'f', 1);
    }
    if (pixels >= 1'000'000LL) {
        return QStringLiteral("%1 million").arg(static_cast<double>(pixels) / 1e6, 0, 'f', 1);
    }
    return QLocale(QLocale::English).toString(pixels);
}

QString BytesText(long long bytes) {
    return QLocale(QLocale::English).formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString SaveFileName(QWidget* parent, const QString& title, const QString& name,
                     std::span<const FileFormat> formats) {
    QStringList filters;
    for (const FileFormat format : formats) {
        filters << DialogFilter(format);
    }
    // The formats must not be empty, since the first filter is taken unchecked. The dialog starts
    // on this filter and overwrites it with the one the user picks.
    QString filter = filters.front();
    const QString path = QFileDialog::getSaveFileName(parent, title, name,
                                                      filters.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty()) {
        return path;
    }
    // Filters and formats share their order, so a filter's index finds its format. A filter that
    // is not in the list gives -1, which is raised to 0, the first format.
    const auto chosen = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(filter)));
    return WithEnding(path, formats[chosen]);
}

std::optional<QSize> AskExportSize(QWidget* parent, const FractalInputs& inputs, QSize initial) {
    // The size, the window's by default.
    QDialog ask(parent);
    ask.setWindowTitle(QStringLiteral("Export"));
    auto* form = new QFormLayout(&ask);
    auto* width = new QSpinBox;
    auto* height = new QSpinBox;
    for (QSpinBox* side : {width, height}) {
        side->setRange(1, kMostExportSide);
        side->setSuffix(QStringLiteral(" px"));
    }
    // Set after the range, because a spin box clamps its value and its default maximum is 99: a
    // width of 800 would become 99.
    width->setValue(initial.width());
    height->setValue(initial.height());
    form->addRow(QStringLiteral("&Width:"), width);
    form->addRow(QStringLiteral("&Height:"), height);
    // What the picture will take, said as the size changes.
    auto* expected = new QLabel;
    expected->setObjectName(QStringLiteral("expectedSize"));
    const auto sayExpected = [expected, width, height, &inputs] {
        const QSize size(width->value(), height->value());
        const PngExpectation png = ExpectedPng(inputs, size);
        expected->setText(QStringLiteral("%1 pixels; as PNG (%2) at most %3")
                              .arg(PixelsText(static_cast<long long>(size.width()) * size.height()),
                                   png.form, BytesText(png.pixelBytes)));
    };
    // Called once by hand, as the values were set before the signals are connected and the label
    // would otherwise start empty.
    sayExpected();
    for (QSpinBox* side : {width, height}) {
        QObject::connect(side, &QSpinBox::valueChanged, expected, sayExpected);
    }
    form->addRow(expected);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(buttons);
    if (ask.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The layout gave the spin boxes to the dialog, which lives until this function returns, so
    // they can still be read.
    const QSize size(width->value(), height->value());
    // Widened before multiplying: 50,000 by 50,000 is 2,500,000,000, more than a 32-bit int holds.
    const long long pixels = static_cast<long long>(size.width()) * size.height();
    if (pixels > kAskAboveExportPixels) {
        const PngExpectation png = ExpectedPng(inputs, size);
        const auto answer = QMessageBox::question(
            parent, QStringLiteral("Export"),
            QStringLiteral("The picture has %1 pixels. As a PNG it takes at most %2 and may take "
                           "minutes to draw. Export it?")
                .arg(PixelsText(pixels), BytesText(png.pixelBytes)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Anything but Yes ends the export like Cancel does, without going back to the size.
        if (answer != QMessageBox::Yes) {
            return std::nullopt;
        }
    }
    return size;
}
