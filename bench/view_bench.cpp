// Times what a key press costs in a 1280 x 800 fractal window: from the key to the new picture
// shown, drawn off the interface thread. Every kind with its default model, on the line that fills
// the window, and every figure of the gallery on twice its own line, at every depth from 0 to 60;
// the table gives the slowest median of the shallow and the deep depths.
#include "bench/median_reporter.h"
#include "document/gallery.h"
#include "filling_lines.h"
#include "shell/fractal_window.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Window {
    std::unique_ptr<CChildFrame> frame = std::make_unique<CChildFrame>();
    CTorvelinView* view = new CTorvelinView;

    Window(const char* typeKey, int startX, int startY, int endX, int endY)
        : Window([&] {
              FractalScene scene;
              scene.typeKey = typeKey;
              scene.line = {startX, startY, endX, endY};
              return scene;
          }()) {}

    explicit Window(const FractalScene& scene) {
        frame->setWidget(view);
        FractalWindowRequest request;
        request.scene = scene;
        frame->Open(request);
        frame->show();
        view->setFixedSize(kBenchWidth, kBenchHeight);
        frame->adjustSize();
        (void)QTest::qWaitForWindowExposed(frame.get());
        SetDepth(40);
    }

    void SetDepth(int depth) {
        FractalScene scene = frame->Scene();
        scene.depth = depth;
        frame->SetScene(scene);
        view->repaint();
        // Nothing left under way when a key press is timed.
        view->FinishDrawing();
    }
};

// A '+' pressed at depth - 1: the time until the window has drawn depth `depth`. Between presses
// the window goes back to depth - 1 untimed, by '-' as a user would, so that both drawings go the
// way key presses go (and the window may keep its figure between them, as it does for a user).
void TimeKeyPresses(benchmark::State& state, Window& window, int depth) {
    window.SetDepth(depth);
    for (auto _ : state) {
        QTest::keyClick(window.view, '-');
        window.view->FinishDrawing();
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(window.view, '+');
        // Drawn off the interface thread: until the new picture is shown.
        window.view->ShowDrawing();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void KeyPress(benchmark::State& state, const FillingLine& kind, int depth) {
    Window window(kind.typeKey, kind.line.startX, kind.line.startY, kind.line.endX, kind.line.endY);
    TimeKeyPresses(state, window, depth);
}

// The same with the figures coloured along the path, the mode whose colour changes most often.
void ColouredKeyPress(benchmark::State& state, const FillingLine& kind, int depth) {
    FractalScene scene;
    scene.typeKey = kind.typeKey;
    scene.line = kind.line;
    scene.colours.mode = ColourMode::ByPath;
    Window window(scene);
    TimeKeyPresses(state, window, depth);
}

// The same for a gallery figure, on twice its own line (its own fills a 620x400 window).
void FigureKeyPress(benchmark::State& state, const FractalScene& figure, int depth) {
    FractalScene scene = figure;
    const Line& own = figure.line;
    scene.line = {own.startX * 2, own.startY * 2, own.endX * 2, own.endY * 2};
    Window window(scene);
    TimeKeyPresses(state, window, depth);
}

// Every figure of the gallery, by name, with its scene.
std::vector<std::pair<std::string, FractalScene>> Figures() {
    std::vector<std::pair<std::string, FractalScene>> figures;
    for (const GalleryFigure& figure : GalleryFigures()) {
        if (const std::optional<FractalDocument> document = GalleryDocument(figure.name)) {
            figures.emplace_back(figure.name, document->scene);
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    constexpr int kDeepest = 60;
    for (const FillingLine& kind : kFillingLines) {
        for (int depth = 0; depth <= kDeepest; ++depth) {
            const std::string name =
                std::string("key/") + kind.typeKey + "/" + std::to_string(depth);
            RegisterTimedByHand(
                name, 1, [&kind, depth](benchmark::State& state) { KeyPress(state, kind, depth); });
        }
    }
    for (const FillingLine& kind : kFillingLines) {
        for (int depth = 0; depth <= kDeepest; ++depth) {
            const std::string name =
                std::string("colour/") + kind.typeKey + "/" + std::to_string(depth);
            RegisterTimedByHand(name, 1, [&kind, depth](benchmark::State& state) {
                ColouredKeyPress(state, kind, depth);
            });
        }
    }
    const auto figures = Figures();
    for (const auto& [name, scene] : figures) {
        for (int depth = 0; depth <= kDeepest; ++depth) {
            RegisterTimedByHand(
                "key/" + name + "/" + std::to_string(depth), 1,
                [&scene, depth](benchmark::State& state) { FigureKeyPress(state, scene, depth); });
        }
    }
    std::map<std::string, double> medians = RunForMedians();

    std::printf(
        "\nA key press that draws depth 0 to %d in a 1280x800 window, on the line that fills "
        "it\n(median ms of each depth; one frame is %.1f)\n",
        kDeepest, kFrameMs);
    std::printf("%-20s %12s %12s %14s %12s\n", "kind or figure", "depth 0-10", "depth 11-60",
                "slowest depth", "its ms");
    std::vector<std::string> rows;
    for (const FillingLine& kind : kFillingLines) {
        rows.push_back(kind.typeKey);
    }
    for (const auto& figure : figures) {
        rows.push_back(figure.first);
    }
    // The kinds again, coloured along the path.
    for (const FillingLine& kind : kFillingLines) {
        rows.push_back(std::string("colour/") + kind.typeKey);
    }
    for (const std::string& row : rows) {
        double shallow = 0.0;
        double deep = 0.0;
        int slowest = 0;
        double slowestMs = -1.0;
        const std::string prefix = row.rfind("colour/", 0) == 0 ? row : "key/" + row;
        for (int depth = 0; depth <= kDeepest; ++depth) {
            const double ms = medians[prefix + "/" + std::to_string(depth)];
            (depth <= 10 ? shallow : deep) = std::max(depth <= 10 ? shallow : deep, ms);
            if (ms > slowestMs) {
                slowestMs = ms;
                slowest = depth;
            }
        }
        std::printf("%-20s %12.3f %12.3f %14d %9.3f %s\n", row.c_str(), shallow, deep, slowest,
                    slowestMs, slowestMs <= kFrameMs ? "ok" : "!!");
    }
    return 0;
}
