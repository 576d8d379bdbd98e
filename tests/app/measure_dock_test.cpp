// View > "Mjerenje": the lab follows the active window, works off the interface thread, cancels
// what a change makes stale, and copies and exports what it shows.
#include "app/measure_dock.h"
#include "app/measure_panel.h"
#include "document/gallery.h"
#include "editor/advanced_frame.h"
#include "gui_test.h"
#include "res/control_ids.h"
#include "shell/fractal_window.h"

#include <QAction>
#include <QChart>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

class MeasureLab : public StartedApp {
protected:
    MeasureDock& Dock() { return mainFrame->Measurements(); }
    MeasurePanel& Panel() { return Dock().Panel(); }

    // A window of the kind at the depth, the lab shown and its work done.
    CChildFrame* Measured(const char* label, int depth) {
        Select(label);
        CChildFrame* window = ShowFull();
        if (window == nullptr) {
            return nullptr;
        }
        while (window->View()->Scene().depth < depth) {
            QTest::keyClick(window->View(), '+');
        }
        if (!Dock().isVisible()) {
            mainFrame->Action(ids::kViewMeasure)->trigger();
        }
        Dock().WaitForWork();
        return window;
    }
};

} // namespace

TEST_F(MeasureLab, ShowsTheActiveWindowsTableDimensionsAndPlot) {
    EXPECT_FALSE(Dock().isVisible());
    CChildFrame* window = Measured("Kochina krivulja", 3);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Dock().isVisible());
    EXPECT_TRUE(mainFrame->Action(ids::kViewMeasure)->isChecked());
    QTableWidget* table = Panel().Table();
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(3, 1)->text(), QStringLiteral("256"));
    EXPECT_FALSE(table->isColumnHidden(3)); // the curve's length
    EXPECT_TRUE(table->isColumnHidden(5));  // and no area
    EXPECT_TRUE(Panel().Dimensions()->text().contains(QLatin1String("Dimenzija slicnosti: 1.2648")))
        << Panel().Dimensions()->text().toStdString();
    EXPECT_TRUE(
        Panel().Dimensions()->text().contains(QLatin1String("Dimenzija brojanja kutija: ")));

    // The plot holds each box count, the fitted line over its sizes and the model's slope.
    const MeasureRequest request = *MeasureRequestOf(window);
    const FigureMeasures measures = MeasureFigure(request.scene, request.linePixels);
    const QList<QPointF> points = Panel().CountedSeries()->points();
    ASSERT_EQ(points.size(), static_cast<qsizetype>(measures.box.counts.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].x(), std::log2(1.0 / measures.box.counts[i].size));
        EXPECT_DOUBLE_EQ(points[i].y(),
                         std::log2(static_cast<double>(measures.box.counts[i].count)));
    }
    const QList<QPointF> fit = Panel().FittedSeries()->points();
    ASSERT_EQ(fit.size(), 2);
    EXPECT_NEAR((fit[1].y() - fit[0].y()) / (fit[1].x() - fit[0].x()), *measures.box.value, 1e-9);
    const QList<QPointF> model = Panel().SimilaritySeries()->points();
    ASSERT_EQ(model.size(), 2);
    EXPECT_NEAR((model[1].y() - model[0].y()) / (model[1].x() - model[0].x()), 1.2648, 1e-3);
    // The strip shows levels 0 to 3.
    int stages = 0;
    for (const QLabel* stage : Panel().StageLabels()) {
        stages += stage->pixmap().isNull() ? 0 : 1;
    }
    EXPECT_EQ(stages, 4);
}

// A key that changes the depth measures again; a second change before the first work ends
// cancels it, and the table shows the last depth.
TEST_F(MeasureLab, FollowsTheDepthAndCancelsStaleWork) {
    CChildFrame* window = Measured("Box fraktali", 4);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Panel().Table()->rowCount(), 5);
    const int started = Dock().Started();
    QTest::keyClick(window->View(), '+');
    QTest::keyClick(window->View(), '+');
    EXPECT_EQ(Dock().Started(), started + 2);
    EXPECT_GE(Dock().Cancelled(), 1);
    Dock().WaitForWork();
    // Levels 0 to 6: the pane's line is 500 pixels, and level 6's squares are under a pixel.
    ASSERT_EQ(Panel().Table()->rowCount(), 7);
    EXPECT_EQ(Panel().Table()->item(6, 1)->text(), QStringLiteral("262144"));
}

// The lab follows an editor too, and keeps what it showed while the pane is active.
TEST_F(MeasureLab, FollowsAnEditorsModel) {
    ASSERT_NE(Measured("Sierpinski(Odjsecanje)", 2), nullptr);
    Select("Mrezni generator");
    QTest::mouseClick(Pane().Controls().buttonAdvanced, Qt::LeftButton);
    Dock().WaitForWork();
    ASSERT_GE(Panel().Table()->rowCount(), 3);
    EXPECT_EQ(Panel().Table()->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(Panel().Table()->item(1, 1)->text(), QStringLiteral("8"));
    EXPECT_TRUE(Panel().Dimensions()->text().contains(QLatin1String("1.8928")));
    const int rows = Panel().Table()->rowCount();
    mainFrame->Workspace()->setActiveSubWindow(mainFrame->selectorFrame);
    Dock().WaitForWork();
    EXPECT_EQ(Panel().Table()->rowCount(), rows);
}

TEST_F(MeasureLab, CopiesTheTableAndExportsThePlot) {
    ASSERT_NE(Measured("Sierpinski(Odjsecanje)", 3), nullptr);
    const QString csv = Panel().Csv();
    // Every column of the table, the perimeter and the formulas too.
    EXPECT_TRUE(
        csv.startsWith(QLatin1String("level,pieces,scale,length,length_formula,area,area_formula,"
                                     "perimeter,perimeter_formula\n0,1,1,,,1,1,1,1\n")))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains(QLatin1String("similarity_dimension=1.5850")));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("plot.png"));
    const QString svg = dir.filePath(QStringLiteral("plot.svg"));
    EXPECT_EQ(Panel().ExportPlot(png), QString());
    EXPECT_EQ(Panel().ExportPlot(svg), QString());
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 640);
    // The chart laid out over the whole picture: its legend stands in the bottom tenth.
    bool inkLow = false;
    for (int y = picture.height() * 9 / 10; y < picture.height() && !inkLow; ++y) {
        for (int x = 0; x < picture.width() && !inkLow; ++x) {
            inkLow = qGray(picture.pixel(x, y)) < 100;
        }
    }
    EXPECT_TRUE(inkLow);
    // Titled with the figure and its dimensions.
    EXPECT_TRUE(Panel().PlotTitle().startsWith(
        QStringLiteral("Sierpinski(Odjsecanje): box counts, box-counting dimension 1.")))
        << Panel().PlotTitle().toStdString();
    EXPECT_TRUE(Panel().PlotTitle().endsWith(QStringLiteral("similarity dimension 1.5850")));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray drawing = file.readAll();
    EXPECT_TRUE(drawing.contains("<svg"));
    EXPECT_TRUE(drawing.contains("Sierpinski(Odjsecanje): box counts"));
    // A file that cannot be written says why and leaves nothing.
    EXPECT_NE(Panel().ExportPlot(dir.filePath(QStringLiteral("no/such/folder/plot.png"))),
              QString());
}

// A figure that fills an area says why its counted slope stays under 2; others do not.
TEST(MeasurePanelText, SaysWhenTheFigureFillsAnArea) {
    MeasurePanel panel;
    const auto shown = [&panel](const char* figure, int depth) {
        FractalScene scene = GalleryDocument(figure)->scene;
        scene.depth = depth;
        panel.ShowMeasures(MeasureFigure(scene, 0.0), {});
        return panel.Dimensions()->text();
    };
    const QString dragon = shown("heighway-dragon", 12);
    EXPECT_TRUE(dragon.contains(QLatin1String("Dimenzija slicnosti: 2.0000")))
        << dragon.toStdString();
    EXPECT_TRUE(dragon.contains(QLatin1String("fills an area"))) << dragon.toStdString();
    const QString koch = shown("quadratic-koch", 4);
    EXPECT_TRUE(koch.contains(QLatin1String("Dimenzija slicnosti: 1.4650"))) << koch.toStdString();
    EXPECT_FALSE(koch.contains(QLatin1String("fills an area"))) << koch.toStdString();
}

// A window without a kind (File > New) says, over its blank picture and in the lab, how to get
// one; the lab keeps no numbers of the window before.
TEST_F(MeasureLab, AWindowWithoutAKindSaysWhatToDo) {
    CChildFrame* measured = Measured("Kochina krivulja", 3);
    ASSERT_NE(measured, nullptr);
    ASSERT_GT(Panel().Table()->rowCount(), 0);
    auto* blank = qobject_cast<CChildFrame*>(mainFrame->OnFileNew());
    ASSERT_NE(blank, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Panel().Status()->text().contains(QStringLiteral("Choose a kind")));
    EXPECT_EQ(Panel().Table()->rowCount(), 0);
    // The hint is drawn over the middle of the window: ink where the blank picture has none.
    blank->resize(640, 480);
    const QImage shown = blank->View()->grab().toImage();
    int inked = 0;
    for (int y = shown.height() / 3; y < 2 * shown.height() / 3; ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            inked += qGray(shown.pixel(x, y)) < 200 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50);
}

// The dock narrows the workspace; a window it would cover moves back into reach, smaller where
// the workspace has become narrower than it.
TEST_F(MeasureLab, OpeningTheDockKeepsEveryWindowReachable) {
    Select("Kochina krivulja");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    const QRect area = mainFrame->Workspace()->viewport()->rect();
    window->setGeometry(area.right() - window->width() + 1, 2, window->width(), window->height());
    ASSERT_EQ(window->geometry().right(), area.right());
    mainFrame->Action(ids::kViewMeasure)->trigger();
    ASSERT_TRUE(Dock().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return mainFrame->Workspace()->viewport()->width() < area.width() &&
               window->geometry().right() <= mainFrame->Workspace()->viewport()->rect().right();
    })) << window->geometry().right()
        << " against " << mainFrame->Workspace()->viewport()->rect().right();
    EXPECT_GE(window->geometry().left(), mainFrame->ChildArea().left());
}
