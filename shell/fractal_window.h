// The fractal window: a frame that holds the fractal's state and a view that draws it and
// answers the keys + - * /.
#pragma once

#include "mdi_child.h"

#include "geometry.h"

#include <QPointer>
#include <QWidget>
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
};

// Makes a fractal window's frame with its view inside.
CChildFrame* MakeFractalFrame();
