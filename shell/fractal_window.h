// The fractal window: a frame that holds the fractal's state and a view that draws it and
// answers the keys + - * /.
#pragma once

#include "mdi_child.h"

#include "draw_fractal.h"
#include "geometry.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

class CDC;
class QPrinter;
class lijevo;
class Advaced;

class CChildFrame : public MdiChildFrame {
    Q_OBJECT
public:
    static constexpr const char* kTitle =
        "(+) povecaj dubinu (-) smanji dubinu (*) sirina*2 (/)sirina/2";

    explicit CChildFrame(QWidget* parent = nullptr);

    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    int customModelLoaded = 0;
    int useCustomModel = 0;
    PointList customPoints;
    FlagList customFlags;
    // Links to windows the user can close: a closed one reads as empty.
    QPointer<lijevo> selectorPane;
    QPointer<Advaced> editorWindow;
    // Whether the window was opened with one of the links above. A window keeps drawing after
    // the window it was opened from has closed; one opened without a link stays blank.
    bool openedWithLink = false;

    class CTorvelinView* View() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceAndTitle();
};

class CTorvelinView : public QWidget {
    Q_OBJECT
public:
    explicit CTorvelinView(QWidget* parent = nullptr);

    int depth = 2;
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    std::string typeKey;

    // The drawing of the window onto a device context: on screen, in a preview or on paper.
    void OnDraw(CDC* pDC);

    // The most primitives one drawing issues; a drawing cut short says so in the status bar.
    long long primitiveBudget = kPrimitiveBudget;
    // How many times the window has drawn its fractal anew, and whether the last drawing was cut
    // short by the budget.
    int drawings = 0;
    bool lastDrawingCut = false;

    // File > Print and File > Print Preview.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints one page with the drawing at the window's size.
    void PrintTo(QPrinter& printer);

    CChildFrame* GetParentFrame() const;
    QSize sizeHint() const override { return {620, 400}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a drawing reads: equal keys give equal pictures.
    struct DrawingKey {
        std::string typeKey;
        int startX, startY, endX, endY, depth;
        int width, height;
        int useCustomModel;
        bool draws;
        bool operator==(const DrawingKey&) const = default;
    };

    // Steps 1 to 5 of a drawing: takes the kind from the links and the line from the frame.
    // Returns whether the window draws at all.
    bool Gather(CChildFrame& frame);
    // Draws the gathered state of the window onto the device context.
    FractalDrawn DrawGathered(CChildFrame& frame, CDC& dc);
    void ReportCut(CChildFrame& frame, bool cut);

    // The last picture drawn on screen and what it was drawn from.
    QImage picture;
    std::optional<DrawingKey> pictureKey;
};

// Makes a fractal window's frame with its view inside.
CChildFrame* MakeFractalFrame();

class MdiFrameWindow;
// A new fractal window with a document of its own, from the main window's fractal template; not
// yet shown, so that its opener can fill its state first. nullptr without a main window.
CChildFrame* NewFractalWindow(MdiFrameWindow* mainFrame);
// Shows a window that its opener has filled, gives it the keyboard and draws it at once.
void ShowFractalWindow(CChildFrame& frame);
