/*
 * Stress tests that open fractal windows and model editors, then take away what opened them, send
 * keys, type odd text and force extreme sizes. The tests with checked keys share one helper: it
 * reads a window's depth and line, works out what the key should leave behind, sends the key and
 * compares. The expectation starts from the state just before the press, so long runs of keys need
 * no precomputed end state. The other tests compare parsed lines, the pane's geometry and the
 * depth.
 */
#include "ui_model_form.h"
#include "ui_selector_form.h"

#include "editor_fixture.h"
#include "shell/text_number.h"
#include <algorithm>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <random>

namespace {

class Faults : public EditorTest {
protected:
    // Subwindows of other kinds fail the cast and are dropped. The rest keep the order they were
    // created in, which is the workspace list's default. The pointers are borrowed and go stale
    // once a window is deleted.
    std::vector<CChildFrame*> FractalWindows() const {
        std::vector<CChildFrame*> windows;
        for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
            if (auto* frame = qobject_cast<CChildFrame*>(child)) {
                windows.push_back(frame);
            }
        }
        return windows;
    }
};

// What a key does to a window's depth and end x, by the window's rules written out here, apart
// from the code under test: + and - step the depth (never below 0), * doubles the end x below
// 2^28 (a negative one stops at the int range's end), / halves it while it is above 2 and its
// exact half lies right of the start.
struct KeyEffect {
    // Wider than the int the line holds, so doubling cannot overflow here: twice -2147483648 is
    // -4294967296, which still fits.
    long long depth;
    long long endX;
};
KeyEffect ExpectedAfter(char key, KeyEffect before, int startX) {
    switch (key) {
    case '+':
        return {before.depth + 1, before.endX};
    case '-':
        return {before.depth >= 1 ? before.depth - 1 : before.depth, before.endX};
    case '*':
        if (before.endX >= (1LL << 28)) {
            return before;
        }
        // -1500000000 doubles to -3000000000 and is held at -2147483648. The upper side needs no
        // such limit, as the largest value reaching this line, 268435455, gives 536870910.
        return {before.depth, std::max(2 * before.endX, -2147483648LL)};
    case '/':
        // The test uses the exact half while the result drops the fraction: end x 5 with start x 2
        // passes, since 2.5 > 2, and becomes 2.
        if (before.endX > 2 && static_cast<double>(before.endX) / 2.0 > startX) {
            return {before.depth, before.endX / 2};
        }
        return before;
    default:
        return before;
    }
}

// Presses the key in the window and checks what it did.
void PressAndCheck(CChildFrame& frame, char key) {
    CTorvelinView& view = *frame.View();
    // Worked out before the key is sent, because the key changes the very values it starts from.
    const KeyEffect expected = ExpectedAfter(key, {view.Scene().depth, frame.InitialLine().endX},
                                             frame.InitialLine().startX);
    QTest::keyClick(&view, key);
    // A failed ASSERT leaves this helper but not its caller, so a long loop has to ask for the
    // failure itself.
    ASSERT_EQ(view.Scene().depth, expected.depth) << key;
    ASSERT_EQ(frame.InitialLine().endX, expected.endX) << key;
}

} // namespace

TEST_F(Faults, WindowsOutliveThePaneAndTheEditorsTheyCameFrom) {
    for (const char* label : {"Kochina pahuljica", "Box fraktali", "Fractal structures"}) {
        Select(label);
        ASSERT_NE(ShowFull(), nullptr);
    }
    std::vector<AdvancedFrame*> editors;
    for (const char* label : {"Pitagorino stablo", "Cantorove gredice", ""}) {
        AdvancedFrame* editor = OpenEditor(label);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->Form()->OnPreviewNew(), nullptr);
        editors.push_back(editor);
    }
    // Close the pane with View > Selector pane, and every editor.
    mainFrame->ShowSelectorPane(false);
    for (AdvancedFrame* editor : editors) {
        editor->close();
    }
    Settle();
    EXPECT_TRUE(mainFrame->selectorFrame.isNull());

    const auto windows = FractalWindows();
    // Three windows came from the pane and three from the editors' previews.
    ASSERT_EQ(windows.size(), 6u);
    for (CChildFrame* frame : windows) {
        EXPECT_EQ(frame->Opener(), nullptr);
        frame->View()->repaint();
        frame->resize(frame->width() / 2, frame->height() / 3);
        // The keys are checked one after another, each from the state the last one left. 'q' has
        // no rule and must change nothing.
        for (const char key : {'+', '*', '/', '-', '-', 'q'}) {
            PressAndCheck(*frame, key);
        }
    }
    mainFrame->resize(640, 480);
    EXPECT_EQ(windows[0]->View()->Scene().typeKey, "Fract9");
}

TEST_F(Faults, StormOfKeysAndResizes) {
    Select("Sierpinski(Odjsecanje)");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(1217);
    std::uniform_int_distribution<int> character(32, 126);
    std::uniform_int_distribution<int> side(0, 1400);
    std::uniform_int_distribution<int> action(0, 9);
    for (int i = 0; i < 1000; ++i) {
        // About one step in ten resizes first, down to a side of 0; a printable character follows
        // at every step.
        if (action(random) == 0) {
            frame->resize(side(random), side(random));
        }
        PressAndCheck(*frame, static_cast<char>(character(random)));
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(Faults, LineEditsTakeAnyText) {
    const char* texts[] = {
        "",  "letters", "-",    "   ", "99999999999999999999", "-99999999999999999999",
        "+", "12.7",    "\t-8x"};
    Select("Kochina krivulja");
    AdvancedFrame* editor = OpenEditor("Sierpinski(Krivulje)");
    ASSERT_NE(editor, nullptr);
    const Ui::ModelForm& form = editor->Form()->Controls();
    for (const char* text : texts) {
        const QString value = QString::fromLatin1(text);
        for (QLineEdit* edit : {Pane().Controls().editStartX, Pane().Controls().editStartY,
                                Pane().Controls().editEndX, Pane().Controls().editEndY,
                                form.editStartX, form.editStartY, form.editEndX, form.editEndY}) {
            edit->setText(value);
        }
        // The same text goes into all eight fields, so both windows must start with this number in
        // all four places of their line.
        const int expected = AtoiSaturating(text);
        CChildFrame* fromPane = ShowFull();
        CChildFrame* fromEditor = editor->Form()->OnPreviewNew();
        for (CChildFrame* frame : {fromPane, fromEditor}) {
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->InitialLine(), (Line{expected, expected, expected, expected})) << text;
            // Nothing is compared after these keys; the point is that stepping, doubling and
            // painting get through such lines.
            QTest::keyClick(frame->View(), '+');
            QTest::keyClick(frame->View(), '*');
            frame->View()->repaint();
            frame->close();
        }
        Settle();
    }
}

TEST_F(Faults, MainWindowTinyAndHuge) {
    Select("Box fraktali");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    AdvancedFrame* editor = OpenEditor("Box fraktali");
    ASSERT_NE(editor, nullptr);
    for (const QSize size : {QSize(1, 1), QSize(0, 0), QSize(60, 40), QSize(4000, 3000),
                             QSize(200, 5000), QSize(900, 700)}) {
        mainFrame->resize(size);
        frame->showNormal();
        frame->View()->repaint();
        editor->Form()->repaint();
        QTest::keyClick(frame->View(), '+');
        EXPECT_EQ(mainFrame->selectorFrame->pos(), QPoint(0, 0));
        // The height is read back from the main window rather than taken from the requested size,
        // and stops at 0 when the window is shorter than the margin.
        EXPECT_EQ(mainFrame->selectorFrame->height(),
                  std::max(0, mainFrame->frameGeometry().height() - Child1Wnd::kHeightLess));
    }
    // The window opens at depth 2 and gets one '+' for each of the six sizes.
    EXPECT_EQ(frame->View()->Scene().depth, 2 + 6);
}
