// The measurement lab's panel: the table of levels, both dimensions, the log-log plot of the
// box counts, the strip of stages, Copy and Export.
#pragma once

#include "fractals/figure_measures.h"

#include <QImage>
#include <QWidget>
#include <vector>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QTableWidget;

class MeasurePanel : public QWidget {
    Q_OBJECT
public:
    explicit MeasurePanel(QWidget* parent = nullptr);

    // What the panel shows: nothing to measure, work under way, or the numbers and the stages
    // (the pictures of levels 0, 1, ... beside their counts).
    // Nothing measured: no window or editor is active, or (`blank`) the active window has no kind.
    void ShowNothing(bool blank = false);
    void ShowWorking();
    // `figure` names what was measured (a kind's label or a gallery figure's name), for the
    // exported plot's title.
    void ShowMeasures(const FigureMeasures& measures, const std::vector<QImage>& stages,
                      const QString& figure = {});
    // The exported plot's title: the figure and its dimensions.
    QString PlotTitle() const;

    // The table as CSV, as Copy puts it on the clipboard.
    QString Csv() const;
    // Writes the plot as a PNG or an SVG picture, by the path's ending, the chart laid out anew
    // at the picture's size under its title; the file whole or not at all. Returns an error,
    // empty on success.
    QString ExportPlot(const QString& path) const;

    // For the tests: the parts.
    QTableWidget* Table() const { return table; }
    QLabel* Dimensions() const { return dimensions; }
    QLabel* Status() const { return status; }
    QScatterSeries* CountedSeries() const { return counted; }
    QLineSeries* FittedSeries() const { return fitted; }
    QLineSeries* SimilaritySeries() const { return similarity; }
    const std::vector<QLabel*>& StageLabels() const { return stageLabels; }

private:
    void Copy();
    void Export();

    FigureMeasures shown;
    QLabel* status;
    QLabel* dimensions;
    QTableWidget* table;
    QChart* chart;
    QString figureName;
    QChartView* chartView;
    QScatterSeries* counted;
    QLineSeries* fitted;
    QLineSeries* similarity;
    std::vector<QLabel*> stageLabels;
    QPushButton* copyButton;
    QPushButton* exportButton;
};
