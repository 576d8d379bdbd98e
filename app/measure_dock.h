// View > "Mjerenje": a dock on the main window that measures what the active fractal window or
// editor shows, off the interface thread; a change of kind, model, depth or line cancels the
// work under way and starts anew.
#pragma once

#include "fractals/figure_measures.h"

#include <QDockWidget>
#include <QFutureWatcher>
#include <QImage>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class MdiChildFrame;
class MeasurePanel;

// What is measured: the scene, and its line's length in window pixels (the table stops where
// the pieces come below one).
struct MeasureRequest {
    FractalScene scene;
    double linePixels = 0.0;
    bool operator==(const MeasureRequest&) const = default;
};

// The request for what a child window shows: a fractal window's scene, or an editor's model on
// its typed line as deep as its pieces stay a pixel; nothing for another window or none.
std::optional<MeasureRequest> MeasureRequestOf(const MdiChildFrame* child);

struct MeasureResult {
    FigureMeasures measures;
    std::vector<QImage> stages; // levels 0 to 5 drawn on the kind's own line
};

// The measures and the stages of a request (what the dock works out off the interface thread).
MeasureResult Measure(const MeasureRequest& request, const std::atomic<bool>* cancel);

class MeasureDock : public QDockWidget {
    Q_OBJECT
public:
    explicit MeasureDock(QWidget* parent = nullptr);
    ~MeasureDock() override;

    // Measures what the child shows, unless it is what was measured last; while the dock is
    // hidden, only notes it.
    void Follow(const MdiChildFrame* child);

    MeasurePanel& Panel() const { return *panel; }
    // Waits for the work under way to end and be shown (for tests).
    void WaitForWork();
    // How many times work was started, and cancelled before it ended (for tests).
    int Started() const { return started; }
    int Cancelled() const { return cancelled; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Start();
    void Finished();

    MeasurePanel* panel;
    std::optional<MeasureRequest> wanted;  // what the active window shows
    std::optional<MeasureRequest> running; // what the work under way measures
    std::optional<MeasureRequest> shownRequest;
    std::shared_ptr<std::atomic<bool>> cancel;
    QFutureWatcher<MeasureResult> watcher;
    int started = 0;
    int cancelled = 0;
};
