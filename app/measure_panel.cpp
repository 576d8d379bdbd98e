/*
 * Shows the measures of one figure as a status line, two dimensions, a table by level, a strip of
 * small pictures and a log-log plot. The constructor builds the widgets, series and axes once;
 * ShowNothing, ShowWorking and ShowMeasures then change what they hold. ShowMeasures keeps a copy
 * of the measures and the figure's name, and the CSV text and the plot's title are made from that
 * copy, not read back from the widgets. ExportPlot draws the panel's own chart, so it resizes and
 * retitles it for the drawing and then puts both back.
 */
#include "app/measure_panel.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// The strip shows levels 0 to 5.
constexpr int kStages = 6;
// The box in pixels that a stage picture is scaled to fit. Its width is also the least width of a
// strip label, so the columns keep their places while the labels are empty.
constexpr QSize kStageSize{124, 72};

QString Number(double value) {
    return QString::fromStdString(MeasureNumber(value));
}

// When ShrinkAlike() holds, the largest scale stands for the whole level; otherwise the text is
// the range from smallest to largest.
QString ScaleText(const LevelMeasure& level) {
    return level.ShrinkAlike() ? Number(level.largestScale)
                               : QStringLiteral("%1 .. %2")
                                     .arg(Number(level.smallestScale), Number(level.largestScale));
}

// A level's scale in the strip, short enough to stand under its picture.
QString ShortScale(const LevelMeasure& level) {
    // One scale gets three significant digits, a range only two for each end, as both must fit the
    // picture's width: 1/3 gives "0.333", while 0.25 and 0.5 give "0.25-0.5".
    return level.ShrinkAlike()
               ? QString::number(level.largestScale, 'g', 3)
               : QStringLiteral("%1-%2").arg(QString::number(level.smallestScale, 'g', 2),
                                             QString::number(level.largestScale, 'g', 2));
}

// A missing value becomes an empty cell, not a zero, which would read as a measured result.
QString Optional(const std::optional<double>& value) {
    return value ? Number(*value) : QString();
}

} // namespace

// Members are initialized in the order the class declares them, so `chart` must stay declared
// before `chartView`, which is built from it. The labels, table and buttons are made without a
// parent and get one from the layouts below.
MeasurePanel::MeasurePanel(QWidget* parent)
    : QWidget(parent), status(new QLabel), dimensions(new QLabel), table(new QTableWidget),
      chart(new QChart), chartView(new QChartView(chart)), counted(new QScatterSeries),
      fitted(new QLineSeries), similarity(new QLineSeries),
      copyButton(new QPushButton(QStringLiteral("&Copy"))),
      exportButton(new QPushButton(QStringLiteral("&Export Plot..."))) {
    status->setWordWrap(true);
    dimensions->setWordWrap(true);
    dimensions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table->setColumnCount(9);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Razina"), QStringLiteral("Dijelovi"), QStringLiteral("Mjerilo"),
         QStringLiteral("Duljina"), QStringLiteral("Formula"), QStringLiteral("Povrsina"),
         QStringLiteral("Formula"), QStringLiteral("Opseg"), QStringLiteral("Formula")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    counted->setName(QStringLiteral("izbrojano"));
    counted->setMarkerSize(7);
    fitted->setName(QStringLiteral("pravac"));
    similarity->setName(QStringLiteral("dimenzija slicnosti"));
    QPen dashed(QColor(200, 0, 0));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidth(1);
    similarity->setPen(dashed);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(counted), static_cast<QAbstractSeries*>(fitted),
          static_cast<QAbstractSeries*>(similarity)}) {
        chart->addSeries(series);
    }
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setTitleText(QStringLiteral("log2 1/e"));
    y->setTitleText(QStringLiteral("log2 N(e)"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so this waits until both have
    // been added. The attachment is what makes the ranges set in ShowMeasures place the points.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumSize(260, 220);

    // The stages in two rows of three, so that the panel stays narrow beside the workspace.
    auto* strip = new QGridLayout;
    // stageLabels[k] belongs to level k, and ShowMeasures indexes all kStages of them. Level 4,
    // for example, goes to row 4 / 3 = 1 and column 4 % 3 = 1.
    for (int k = 0; k < kStages; ++k) {
        auto* label = new QLabel;
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setMinimumWidth(kStageSize.width());
        stageLabels.push_back(label);
        strip->addWidget(label, k / 3, k % 3);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    connect(copyButton, &QPushButton::clicked, this, &MeasurePanel::Copy);
    connect(exportButton, &QPushButton::clicked, this, &MeasurePanel::Export);
    copyButton->setToolTip(QStringLiteral("Copy the table as CSV"));
    exportButton->setToolTip(QStringLiteral("Save the plot as a PNG or SVG picture"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(dimensions);
    layout->addWidget(table, 1);
    layout->addLayout(strip);
    layout->addWidget(chartView, 2);
    layout->addLayout(buttons);
    // Comes last, as it reaches into the series, the stage labels and the buttons set up above.
    ShowNothing();
}

// The stored measures are emptied along with the widgets, so that Csv and PlotTitle cannot give
// numbers the panel no longer shows. Both buttons stay off until ShowMeasures turns them on.
void MeasurePanel::ShowNothing(bool blank) {
    shown = {};
    status->setText(blank ? QStringLiteral("This window has no kind. Choose a kind or a figure in "
                                           "the tree, then Show full.")
                          : QStringLiteral("No fractal window or editor is active."));
    dimensions->clear();
    table->setRowCount(0);
    counted->clear();
    fitted->clear();
    similarity->clear();
    for (QLabel* label : stageLabels) {
        label->clear();
    }
    copyButton->setEnabled(false);
    exportButton->setEnabled(false);
}

// Only the status changes: the earlier numbers, plot and buttons stay until ShowMeasures or
// ShowNothing replaces them, so Copy and Export still work on the earlier figure meanwhile.
void MeasurePanel::ShowWorking() {
    status->setText(QStringLiteral("Measuring..."));
}

// `measures.levels` must hold at least `tableLevels` entries, since the rows and the strip index
// it without a check. `stages` may be shorter than the strip; the labels left over are cleared.
void MeasurePanel::ShowMeasures(const FigureMeasures& measures, const std::vector<QImage>& stages,
                                const QString& figure) {
    shown = measures;
    figureName = figure;
    status->setText(QStringLiteral("Razine 0 do %1; kutije na razini %2")
                        .arg(measures.tableLevels - 1)
                        .arg(measures.deepestLevel));
    // The dimensions, or why one is not shown.
    QString text;
    const ModelDimension& model = measures.similarity;
    text += model.value ? QStringLiteral("Dimenzija slicnosti: %1").arg(*model.value, 0, 'f', 4)
                        : QStringLiteral("Dimenzija slicnosti: none, %1")
                              .arg(QString::fromStdString(model.reason));
    text += QLatin1Char('\n');
    const BoxDimension& box = measures.box;
    // The order of the cases matters: a self-affine figure is tested before a missing similarity
    // dimension, so it shows its counted value and its own formula's value even when the model has
    // no similarity dimension.
    if (!box.value) {
        text += QStringLiteral("Dimenzija brojanja kutija: none, %1")
                    .arg(QString::fromStdString(box.reason));
    } else if (measures.selfAffine) {
        // `first` and `last` are both among the fitted sizes, so indexes 2 to 7 make 7 - 2 + 1 = 6
        // sizes.
        text += QStringLiteral("Dimenzija brojanja kutija: %1 (R\u00b2 %2, %3 sizes), "
                               "Bedford-McMullen: %4")
                    .arg(*box.value, 0, 'f', 4)
                    .arg(box.r2, 0, 'f', 5)
                    .arg(box.last - box.first + 1)
                    .arg(*measures.selfAffine, 0, 'f', 4);
    } else if (!model.value) {
        // Pieces that overlap are counted once where they meet: the count is the union's, which
        // the model's numbers do not describe.
        text +=
            QStringLiteral("Dimenzija brojanja kutija: not shown, as the model's pieces overlap "
                           "or do not shrink");
    } else {
        text += QStringLiteral("Dimenzija brojanja kutija: %1 (R\u00b2 %2, %3 sizes)")
                    .arg(*box.value, 0, 'f', 4)
                    .arg(box.r2, 0, 'f', 5)
                    .arg(box.last - box.first + 1);
        if (measures.FillsAnArea()) {
            text += QStringLiteral("\nThe figure fills an area: the boxes along its edge keep "
                                   "the counted slope under 2 until they are far smaller than "
                                   "these.");
        }
    }
    dimensions->setText(text);

    table->setRowCount(measures.tableLevels);
    // Every row shows, the table as tall as its rows (at most 20), the panel scrolling instead.
    table->resizeRowsToContents();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar's height is counted in whether or not it shows, so that it cannot
    // cover the last row when the columns are wider than the panel. With a header of 24, a frame
    // of 1, a bar of 17 and six rows of 30 the height is 24 + 2 + 17 + 180 = 223.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() +
                 table->horizontalScrollBar()->sizeHint().height();
    for (int row = 0; row < table->rowCount(); ++row) {
        height += table->rowHeight(row);
    }
    table->setFixedHeight(std::max(height, 60));
    // These record whether at least one row has a length or an area; columns without a single
    // value are hidden after the loop.
    bool lengths = false, areas = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const LevelMeasure& level = measures.levels[static_cast<std::size_t>(row)];
        const QStringList cells = {QString::number(level.level),
                                   QString::number(level.pieces),
                                   ScaleText(level),
                                   Optional(level.length),
                                   Optional(level.lengthFormula),
                                   Optional(level.area),
                                   Optional(level.areaFormula),
                                   Optional(level.perimeter),
                                   Optional(level.perimeterFormula)};
        for (int column = 0; column < cells.size(); ++column) {
            // The table takes ownership of the item and deletes the one it replaces.
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
        lengths = lengths || level.length.has_value();
        areas = areas || level.area.has_value();
    }
    table->setColumnHidden(3, !lengths);
    table->setColumnHidden(4, !lengths);
    table->setColumnHidden(5, !areas);
    table->setColumnHidden(6, !areas);
    // The perimeter columns follow the areas, not a flag of their own: they show only for a figure
    // with an area.
    table->setColumnHidden(7, !areas);
    table->setColumnHidden(8, !areas);

    // The plot: log2 N against log2 1/e, the fitted line over its sizes, and a line of the
    // similarity dimension's slope through the fit's middle.
    counted->clear();
    fitted->clear();
    similarity->clear();
    // The low ends stay at 0, and the high ends start at 1, so the axes keep a proper range even
    // without counts.
    double left = 0, right = 1, bottom = 0, top = 1;
    for (const BoxCount& count : box.counts) {
        // A box of size 1/8 lies at x = 3, and a count of 16 at y = 4. Both the size and the count
        // must be above zero for the logarithms to be finite.
        const double x = std::log2(1.0 / count.size);
        const double y = std::log2(static_cast<double>(count.count));
        counted->append(x, y);
        right = std::max(right, x);
        top = std::max(top, y);
    }
    if (box.value && box.last >= box.first) {
        // The fit is y = intercept + slope * x in these log2 units, so its two end points are
        // enough to draw it. It spans only the sizes that were fitted, not every counted one.
        const double x0 = std::log2(1.0 / box.counts[static_cast<std::size_t>(box.first)].size);
        const double x1 = std::log2(1.0 / box.counts[static_cast<std::size_t>(box.last)].size);
        fitted->append(x0, box.intercept + box.slope * x0);
        fitted->append(x1, box.intercept + box.slope * x1);
        if (model.value) {
            // Both lines meet at the middle, so only their slopes differ to the eye. With x0 = 2,
            // x1 = 6 and a dimension of 1.5, the ends lie 1.5 * 2 = 3 below and 3 above the fitted
            // line's height at x = 4.
            const double middle = (x0 + x1) / 2.0;
            const double at = box.intercept + box.slope * middle;
            similarity->append(x0, at + *model.value * (x0 - middle));
            similarity->append(x1, at + *model.value * (x1 - middle));
        }
    }
    const QList<QAbstractAxis*> xs = chart->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> ys = chart->axes(Qt::Vertical);
    // Room past the last count, so that its marker shows whole; whole numbers on the axes.
    if (!xs.isEmpty() && !ys.isEmpty()) {
        // A largest x of 5.2 gives ceil(5.7) = 6, and one of exactly 6 gives ceil(6.5) = 7, so at
        // least half a unit stays free past the last marker. applyNiceNumbers may then adjust the
        // range to round tick steps.
        for (const auto& [axis, high] : {std::pair{xs.front(), std::ceil(right + 0.5)},
                                         std::pair{ys.front(), std::ceil(top + 0.5)}}) {
            auto* values = qobject_cast<QValueAxis*>(axis);
            values->setRange(axis == xs.front() ? left : bottom, high);
            values->applyNiceNumbers();
            values->setLabelFormat(QStringLiteral("%g"));
        }
    }

    for (int k = 0; k < kStages; ++k) {
        QLabel* label = stageLabels[static_cast<std::size_t>(k)];
        // A level needs both its measures and its picture: a figure with three levels in the table
        // leaves the labels from k = 3 on empty.
        if (k >= measures.tableLevels || k >= static_cast<int>(stages.size())) {
            label->clear();
            continue;
        }
        const LevelMeasure& level = measures.levels[static_cast<std::size_t>(k)];
        label->setPixmap({});
        label->setText(QString());
        // The picture above its counts, in one label's rich text would lose the image's
        // pixels: the label shows the picture, its tooltip and the text under it the counts.
        QImage picture = stages[static_cast<std::size_t>(k)].scaled(kStageSize, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation);
        // Two lines of text, with 2 pixels of space above and 2 below: a picture 72 high with a
        // font 15 high gives 72 + 30 + 4 = 106.
        QImage withText(picture.width(), picture.height() + 2 * label->fontMetrics().height() + 4,
                        QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled first; the panel's own colours make
        // the text look like part of the label.
        withText.fill(palette().window().color());
        {
            // The block ends the painter before the image is turned into a pixmap.
            QPainter painter(&withText);
            painter.drawImage(0, 0, picture);
            painter.setPen(palette().windowText().color());
            painter.setFont(label->font());
            painter.drawText(
                QRect(0, picture.height() + 2, picture.width(), 2 * label->fontMetrics().height()),
                Qt::AlignHCenter | Qt::AlignTop,
                QStringLiteral("N = %1\nr = %2").arg(level.pieces).arg(ShortScale(level)));
        }
        label->setPixmap(QPixmap::fromImage(withText));
        label->setToolTip(QStringLiteral("Razina %1: %2 dijelova, mjerilo %3")
                              .arg(k)
                              .arg(level.pieces)
                              .arg(ScaleText(level)));
    }
    copyButton->setEnabled(true);
    // Without box counts there is no plot to export, though the table can still be copied.
    exportButton->setEnabled(!box.counts.empty());
}

// Built from the stored measures, so hiding columns in the table does not touch it.
QString MeasurePanel::Csv() const {
    return QString::fromStdString(MeasuresCsv(shown) + MeasuresSummary(shown));
}

void MeasurePanel::Copy() {
    QApplication::clipboard()->setText(Csv());
}

// Each dimension is added only if it has a value, for example "Koch: box counts, similarity
// dimension 1.2619" when the box counts gave none.
QString MeasurePanel::PlotTitle() const {
    QString title = figureName.isEmpty() ? QStringLiteral("Box counts")
                                         : QStringLiteral("%1: box counts").arg(figureName);
    if (shown.box.value) {
        title += QStringLiteral(", box-counting dimension %1").arg(*shown.box.value, 0, 'f', 4);
    }
    if (shown.similarity.value) {
        title +=
            QStringLiteral(", similarity dimension %1").arg(*shown.similarity.value, 0, 'f', 4);
    }
    return title;
}

// Const for the caller, yet it changes the live chart for a while, so it must run on the interface
// thread.
QString MeasurePanel::ExportPlot(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // Each side is raised on its own: a view of 800x300 is exported at 800x480.
    const QSize size = chartView->size().expandedTo(QSize(640, 480));
    // The chart laid out anew at the picture's size under its title, drawn from its scene, then
    // put back as the panel shows it.
    const QRectF shownGeometry = chart->geometry();
    const QString shownTitle = chart->title();
    chart->setTitle(PlotTitle());
    chart->setGeometry(QRectF(shownGeometry.topLeft(), QSizeF(size)));
    // Lays the chart out at once; a layout left to the event loop would come after the drawing,
    // which would then show the old arrangement.
    if (chart->layout() != nullptr) {
        chart->layout()->activate();
    }
    const auto draw = [this, size](QPainter& painter) {
        chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                               chart->sceneBoundingRect());
    };
    QString error;
    // Only the ending ".svg", in either case, selects SVG; a path with another ending or none gets
    // a PNG.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(PlotTitle());
        {
            // The SVG text is complete in the buffer only once the painter has ended, hence the
            // block before the data is read.
            QPainter painter(&svg);
            draw(painter);
        }
        file.write(buffer.data());
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            draw(painter);
        }
        if (!image.save(&file, "PNG")) {
            error = QStringLiteral("the picture could not be written");
        }
    }
    // Put back ahead of the returns below, so that a failed write also leaves the panel's chart as
    // it was.
    chart->setTitle(shownTitle);
    chart->setGeometry(shownGeometry);
    if (chart->layout() != nullptr) {
        chart->layout()->activate();
    }
    if (!error.isEmpty()) {
        // Keeps a partly written picture from replacing a file already at the path.
        file.cancelWriting();
        return error;
    }
    // Only here does the new file take the path's place. An earlier failed write, such as that of
    // the SVG bytes, also makes the commit fail and is reported here.
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

// The format follows the ending of the returned path, not the filter chosen in the dialog. An
// empty path means the dialog was cancelled, which is no error.
void MeasurePanel::Export() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export Plot"), QStringLiteral("box-counts.png"),
        QStringLiteral("PNG pictures (*.png);;SVG pictures (*.svg)"));
    if (path.isEmpty()) {
        return;
    }
    const QString error = ExportPlot(path);
    if (!error.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Torveli"),
                             QStringLiteral("Cannot write %1: %2.").arg(path, error));
    }
}
