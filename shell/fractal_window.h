// The fractal window: a frame that holds the fractal's state and a view that draws it and
// answers the keys + - * /.
#pragma once

#include "shell/mdi_child.h"

#include "fractals/draw_fractal.h"
#include "fractals/geometry.h"
#include "render/fractal_picture.h"

#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDC;
class QPrinter;

// What an opener (the selector pane, an editor) asks of a new fractal window.
struct FractalWindowRequest {
    Line line;
    int depth = 2;
    // The model to draw instead of the kind's default one.
    std::optional<CustomModel> model;
    // The window that asked; the link reads as empty once it has closed.
    QPointer<QObject> opener;
    // Asked for the kind while the window has none (and has loaded no custom model); gives an
    // empty key while it has none to give, or once its source has closed.
    std::function<std::string()> kindSource;
    // What of the drawing the window shows (a saved document's view), and whether its depth
    // follows the zoom.
    FractalView view;
    bool depthFollowsZoom = false;
    // What the status bar says of the line's numbers that had to be clamped; empty for none.
    std::string clampedNote;
};

class CChildFrame : public MdiChildFrame {
    Q_OBJECT
public:
    static constexpr const char* kTitle =
        "(+) povecaj dubinu (-) smanji dubinu (*) sirina*2 (/)sirina/2";

    explicit CChildFrame(QWidget* parent = nullptr);

    // Takes what the opener asks for. A window keeps drawing after its opener has closed; one
    // that File > New or File > Open made, without a request, stays blank.
    void Open(FractalWindowRequest request);

    // The line the window draws from (* and / change its end's x).
    const Line& InitialLine() const { return line; }
    // The window that opened it, or nullptr (none, or closed since).
    QObject* Opener() const { return opener; }
    const std::optional<CustomModel>& CustomModelOf() const { return customModel; }
    // Whether a drawing has loaded the custom model into the kind's generator.
    bool CustomModelLoaded() const { return customModelLoaded; }
    // What of the drawing the window shows, and whether its depth follows the zoom.
    const FractalView& ViewOf() const { return view; }
    bool DepthFollowsZoom() const { return depthFollowsZoom; }

    class CTorvelinView* View() const;

    std::optional<FractalDocument> DocumentContent() const override;
    bool CanPrint() const override;
    void Print() override;
    void PrintPreview() override;
    void CopyToClipboard() override;
    ExportResult Export(QSize size, const QString& path) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CTorvelinView;

    void PlaceAndTitle();

    Line line;
    std::optional<CustomModel> customModel;
    bool customModelLoaded = false;
    QPointer<QObject> opener;
    std::function<std::string()> kindSource;
    bool opened = false;
    FractalView view;
    bool depthFollowsZoom = false;
};

class CTorvelinView : public QWidget {
    Q_OBJECT
public:
    explicit CTorvelinView(QWidget* parent = nullptr);
    ~CTorvelinView() override;

    int depth = 2;
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    std::string typeKey;

    // The drawing of the window onto a device context: on screen, in a preview or on paper.
    void OnDraw(CDC* pDC);

    // The most work one drawing does, in steps and primitives; a drawing cut short says so in
    // the status bar.
    long long workBudget = kWorkBudget;
    // How many times the window has drawn its fractal anew, and whether the last drawing was cut
    // short by the budget.
    int drawings = 0;
    bool lastDrawingCut = false;
    // Whether the picture shown is the finished one: a picture that a fine drawing would add
    // pixels to is shown at once and finished off the interface thread.
    bool PictureFinished() const { return !finishing; }

    // File > Print and File > Print Preview.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints one page with the drawing at the window's size.
    void PrintTo(QPrinter& printer);

    CChildFrame* GetParentFrame() const;
    QSize sizeHint() const override { return {620, 400}; }

    // ---- The view: zoom and pan ----

    // How much one notch of the mouse wheel, and Ctrl+plus or Ctrl+minus, zoom.
    static constexpr double kZoomStep = 1.25;
    // What of the drawing the window shows; the identity view is its own picture.
    FractalView CurrentView() const;
    // Zooms by factor about the window pixel at, which keeps showing the same point.
    void ZoomAt(double factor, QPointF at);
    // Zooms by factor about the middle of the window.
    void ZoomAboutCentre(double factor);
    // Moves the picture by this many window pixels (right and down).
    void PanBy(QPointF pixels);
    // Back to the window's own picture.
    void ResetView();
    void SetView(const FractalView& view);
    // Whether the depth drawn follows the zoom, and the depth drawn now.
    void SetDepthFollowsZoom(bool follows);
    bool DepthFollowsZoom() const;
    int DrawnDepth() const;
    // The point of the drawing, in canvas units, shown at a window pixel.
    QPointF CanvasPointAt(QPointF at) const;
    // The zoom and the point under the cursor, as the status bar shows them.
    QString ViewStatus(std::optional<QPointF> cursor) const;
    // Whether a drawing of the view is under way off the interface thread.
    bool DrawingPending() const { return pendingSerial != shownSerial; }
    // Waits until no drawing is under way (for tests and printing).
    void FinishDrawing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What a drawing reads: equal keys give equal pictures.
    struct DrawingKey {
        std::string typeKey;
        int startX, startY, endX, endY, depth;
        int width, height;
        bool custom;
        bool draws;
        FractalView view;
        bool operator==(const DrawingKey&) const = default;
    };
    // A drawing of the view made off the interface thread: what it reads, kept with it.
    struct ViewDrawing;

    DrawingKey KeyOf(const CChildFrame* frame, bool draws) const;
    int DrawnDepthIn(const CChildFrame& frame) const;
    // The point shown at a window pixel, in the view's canvas units (before the view is undone).
    QPointF ShownAt(QPointF at) const;
    // Starts drawing the view as it is now off the interface thread; older drawings are
    // cancelled, and only the newest one is shown.
    void DrawViewLater();
    void TakeViewDrawing(const std::shared_ptr<ViewDrawing>& drawing);
    // A drawing of the inputs for the picture of `key`, to be made off the interface thread,
    // with its own copy of the kind and model they point at.
    std::shared_ptr<ViewDrawing> NewDrawing(const CChildFrame& frame, const FractalInputs& inputs,
                                            const DrawingKey& key) const;
    // Draws it on the window's drawing thread, through `keeping` (which keeps the figure for
    // the next) where given, and hands it to `take` on the interface thread.
    void StartDrawing(const std::shared_ptr<ViewDrawing>& drawing, FractalPicture* keeping,
                      void (CTorvelinView::*take)(const std::shared_ptr<ViewDrawing>&));
    // Starts the fine drawing of the picture just shown, when drawn says it would add pixels;
    // any earlier one is cancelled. TakeFineDrawing shows it if the window still draws the same.
    void FinishLater(CChildFrame& frame, const FractalDrawn& drawn);
    void TakeFineDrawing(const std::shared_ptr<ViewDrawing>& drawing);
    void CancelFinishing();
    // Shows the last picture moved and scaled to the view while the new one is drawn.
    void PaintInterim(QPainter& painter, CChildFrame& frame);
    void ShowStatus(std::optional<QPointF> cursor) const;

    // Steps 1 to 5 of a drawing: takes the kind from the links and the line from the frame.
    // Returns whether the window draws at all.
    bool Gather(CChildFrame& frame);
    // Draws the gathered state of the window onto the device context.
    FractalDrawn DrawGathered(CChildFrame& frame, CDC& dc);
    FractalInputs InputsOf(const CChildFrame& frame) const;

public:
    // What the window draws now: its kind, line, depth, size and model.
    FractalInputs Inputs() const;

private:
    void ReportCut(CChildFrame& frame, bool cut);

    // The last picture drawn on screen and what it was drawn from.
    QImage picture;
    std::optional<DrawingKey> pictureKey;
    // Draws the pictures, keeping the figure for deeper depths that draw the same.
    FractalPicture pictures;
    // The view the picture shows.
    FractalView pictureView;

    // Drawings of the view: the newest asked for, the one shown, the ones under way.
    QThreadPool viewDrawings;
    long long pendingSerial = 0;
    long long shownSerial = 0;
    std::vector<std::shared_ptr<ViewDrawing>> running;
    // The fine drawing under way, if any, and what draws the finished pictures off the
    // interface thread, one at a time, keeping the figure for deeper depths that draw the same.
    std::shared_ptr<ViewDrawing> finishing;
    FractalPicture finishedPictures;
    std::optional<QPointF> dragFrom;
};

// Makes a fractal window's frame with its view inside.
CChildFrame* MakeFractalFrame();

class MdiFrameWindow;
// A new fractal window with a document of its own, from the main window's fractal template,
// opened with the request, shown with the keyboard and drawn at once. nullptr without a main
// window.
CChildFrame* OpenFractalWindow(MdiFrameWindow* mainFrame, FractalWindowRequest request);
