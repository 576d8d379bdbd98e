// The fractal window: a frame that holds the fractal's state and a view that draws it and
// answers the keys + - * /.
#pragma once

#include "document/animation_export.h"

#include "shell/mdi_child.h"

#include "fractals/draw_fractal.h"
#include "fractals/geometry.h"
#include "render/fractal_picture.h"
#include "shell/fractal_keys.h"
#include "shell/picture_scheduler.h"
#include "shell/view_navigator.h"

#include <QImage>
#include <QPointer>
#include <QUndoStack>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDC;
class QPrinter;

// What an opener (the selector pane, an editor, a document) asks of a new fractal window.
struct FractalWindowRequest {
    // What the window draws. Without a kind it asks kindSource for one.
    FractalScene scene;
    // The window that asked; the link reads as empty once it has closed.
    QPointer<QObject> opener;
    // Asked for the kind while the window has none (and has loaded no custom model); gives an
    // empty key while it has none to give, or once its source has closed.
    std::function<std::string()> kindSource;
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
    const Line& InitialLine() const { return scene.line; }
    // The window that opened it, or nullptr (none, or closed since).
    QObject* Opener() const { return opener; }
    // The custom model the window draws, or null for the kind's default one.
    const SharedModel& CustomModelOf() const { return scene.model; }
    // Whether a drawing has loaded the custom model into the kind's generator.
    bool CustomModelLoaded() const { return customModelLoaded; }
    // What of the drawing the window shows, and whether its depth follows the zoom.
    const FractalView& ViewOf() const { return scene.view; }
    bool DepthFollowsZoom() const { return scene.depthFollowsZoom; }
    // What the window shows now; a window still waiting for its kind asks its source for one.
    FractalScene Scene() const;
    // Puts a scene in place of the window's own, to be drawn at the next paint. Not a step of
    // the window's history: the history starts again from it.
    void SetScene(const FractalScene& changed);
    // What Undo and Redo take back and do again in the window: its changes of depth, line,
    // zoom and colours, each a step; a run of view changes (wheel notches, drags) one step.
    QUndoStack& History() { return history; }
    // Tells the window that its scene has changed by the user's hand: a step of its history.
    void SceneChanged();

    class CTorvelinView* View() const;

    std::optional<FractalDocument> DocumentContent() const override;
    bool CanPrint() const override;
    void Print() override;
    void PrintPreview() override;
    void CopyToClipboard() override;
    bool Export(QSize size, const QString& path, ExportDone done = {}) override;
    void ExportAsked() override;
    // Starts drawing the animation of the window's scene at the size into the film at the path
    // on the thread pool, with the frames done and Cancel, and returns at once; says what went
    // wrong in a message, then tells `done`.
    bool ExportAnimation(const AnimationPlan& plan, QSize size, const QString& path,
                         std::function<void(const AnimationWritten&)> done = {});

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Asks before a window whose file holds another view goes: Save, Discard or Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CTorvelinView;

    void PlaceAndTitle();
    // Puts a scene of the history back: shown and noted as an edit, not a step of its own.
    void RestoreScene(const FractalScene& restored);
    friend class SceneStep;

    // Everything the window shows: kind, line, depth, model, view, colours.
    FractalScene scene;
    // The scene as the history last saw it, and the history.
    FractalScene recorded;
    QUndoStack history;
    bool customModelLoaded = false;
    QPointer<QObject> opener;
    std::function<std::string()> kindSource;
    bool opened = false;
};

class CTorvelinView : public QWidget {
    Q_OBJECT
public:
    explicit CTorvelinView(QWidget* parent = nullptr);

    // What the window shows: its frame's scene (an empty one without a frame). The view keeps
    // none of it.
    const FractalScene& Scene() const;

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
    bool PictureFinished() const { return !scheduler.Finishing(); }

    // File > Print and File > Print Preview.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints one page with the drawing at the window's size.
    void PrintTo(QPrinter& printer);

    CChildFrame* GetParentFrame() const;
    QSize sizeHint() const override { return {620, 400}; }
    // What a window without a kind shows over its blank picture.
    static QString ChooseKindText();

    // ---- The view: zoom and pan ----

    // What of the drawing the window shows; the identity view is its own picture.
    FractalView CurrentView() const;
    // Carries out a command of the view's keys.
    void Run(ViewCommand command);
    // Zooms by factor about the window pixel at, which keeps showing the same point.
    void ZoomAt(double factor, QPointF at);
    // Moves the picture by this many window pixels (right and down).
    void PanBy(QPointF pixels);
    // Back to the window's own picture.
    void ResetView();
    // Zooms so that the whole figure shows, centred, with a margin (View > Fit Figure).
    void FitFigure();
    void SetView(const FractalView& view);
    // Whether the depth drawn follows the zoom, and the depth drawn now.
    void SetDepthFollowsZoom(bool follows);
    bool DepthFollowsZoom() const;
    // The colours the window draws its figures in, on which background.
    void SetColours(const ColourScheme& colours);
    ColourScheme Colours() const;
    int DrawnDepth() const;
    // The point of the drawing, in canvas units, shown at a window pixel.
    QPointF CanvasPointAt(QPointF at) const;
    // The zoom and the point under the cursor, as the status bar shows them.
    QString ViewStatus(std::optional<QPointF> cursor) const;
    // Whether a drawing of the view is under way off the interface thread.
    bool DrawingPending() const { return scheduler.Pending(); }
    // Waits until no drawing is under way (for tests and printing), or until the picture is
    // shown, perhaps still to be finished.
    void FinishDrawing() { scheduler.Wait(); }
    void ShowDrawing() { scheduler.Wait(false); }

    // What the window draws now: its kind, line, depth, size and model.
    FractalInputs Inputs() const;

signals:
    // A message for the main window's status bar; an empty one takes the last one away.
    void StatusMessage(const QString& text);
    // The zoom and the point under the cursor have changed.
    void ViewStatusChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The frame puts its history's scenes back through the view's drawing.
    friend class CChildFrame;

    PictureKey KeyOf(const CChildFrame* frame, bool draws) const;
    ViewNavigator Navigator() const { return {size(), CurrentView()}; }
    // Draws the view as it is now off the interface thread; the last picture stands in for it
    // meanwhile.
    void DrawViewLater();
    void TakeViewDrawing(const std::shared_ptr<ScheduledPicture>& drawing);
    void TakeFinishedDrawing(const std::shared_ptr<ScheduledPicture>& drawing);
    // Takes what a drawing of the window found: the custom model loaded, the budget reached;
    // then has the finished picture drawn where the drawing would add pixels to it.
    void Drew(CChildFrame& frame, const FractalDrawn& drawn);
    // Shows the last picture moved and scaled to the view while the new one is drawn.
    void PaintInterim(QPainter& painter, CChildFrame& frame);
    void ShowStatus(std::optional<QPointF> cursor);

    // Steps 1 to 5 of a drawing: takes the kind from the links while the window has none.
    // Returns whether the window draws at all.
    bool Gather(CChildFrame& frame);
    FractalInputs InputsOf(const CChildFrame& frame) const;
    void ReportCut(bool cut);

    // The last picture drawn on screen and what it was drawn from.
    QImage picture;
    std::optional<PictureKey> pictureKey;
    // Draws the pictures, keeping the figure for deeper depths that draw the same.
    FractalPicture pictures;
    // Draws the pictures of a changing view, and the finished ones, off the interface thread.
    PictureScheduler scheduler;
    std::optional<QPointF> dragFrom;
};

// Makes a fractal window's frame with its view inside.
CChildFrame* MakeFractalFrame();

class MdiFrameWindow;
// A new fractal window with a document of its own, from the main window's fractal template,
// opened with the request, shown with the keyboard and drawn at once. nullptr without a main
// window.
CChildFrame* OpenFractalWindow(MdiFrameWindow* mainFrame, FractalWindowRequest request);
