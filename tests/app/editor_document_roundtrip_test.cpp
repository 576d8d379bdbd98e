// Saving a window or an editor and opening the file again gives back what was saved.
#include "document/picture_export.h"
#include "editor_fixture.h"
#include "fractals/kinds.h"
#include "recording_dc.h"
#include "render/fractal_picture.h"
#include "viewed_pictures.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Each test here runs once for every index given at the instantiation below, and the index picks
// the kind from FractalKinds().
class KindRoundTrip : public EditorTest, public ::testing::WithParamInterface<int> {
protected:
    const FractalKind& Kind() const { return FractalKinds()[GetParam()]; }
    // The length is dropped here, so the label's characters must be followed by a terminating
    // zero.
    const char* Label() const { return Kind().treeLabel.data(); }

    // Saves the window, closes it, opens the file and returns the window it opened.
    CChildFrame* SaveCloseOpen(CChildFrame* window, const QString& path) {
        // Saving works on the active child window, so this one is made active first.
        mainFrame->Workspace()->setActiveSubWindow(window);
        // A function that returns a value cannot use the ASSERT macros; a failure is noted here
        // and the callers assert on the window returned.
        EXPECT_TRUE(mainFrame->SaveActiveDocumentAs(path));
        window->close();
        Settle();
        // The old window is closed before its file is opened, so the result stands for what the
        // file holds. It is null if nothing opened or if another kind of child window did.
        return qobject_cast<CChildFrame*>(mainFrame->OpenDocumentFile(path));
    }
};

} // namespace

TEST_P(KindRoundTrip, WindowOpensAgainToTheSamePixels) {
    QTemporaryDir dir;
    Select(Label());
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    // The two keys move the window away from its starting state: '+' brings the depth to 3 and '/'
    // halves the line, from 500 to 250. A file that lost either would show below.
    QTest::keyClick(window->View(), '+');
    QTest::keyClick(window->View(), '/');
    // A picture grabbed before the drawing is finished could differ from the later one for that
    // reason alone.
    window->View()->FinishDrawing();
    const QImage before = window->View()->grab().toImage();
    const QSize size = window->size();

    CChildFrame* opened = SaveCloseOpen(window, dir.filePath(QStringLiteral("w.torvelin")));
    ASSERT_NE(opened, nullptr);
    // The picture depends on the window's size, so the opened window gets the size noted before
    // the first one was closed.
    opened->resize(size);
    opened->View()->repaint();
    EXPECT_EQ(opened->View()->Scene().depth, 3);
    EXPECT_EQ(opened->InitialLine(), (Line{0, 0, 250, 0}));
    EXPECT_EQ(opened->View()->grab().toImage(), before) << Label();
}

TEST_P(KindRoundTrip, CustomModelOpensAgainToTheSamePixels) {
    QTemporaryDir dir;
    AdvancedFrame* editor = OpenEditor(Label());
    ASSERT_NE(editor, nullptr);
    ClickRow(editor->Form()->Controls().listPolygons, 0); // the first piece changes
    CChildFrame* window = editor->Form()->OnPreviewNew();
    ASSERT_NE(window, nullptr);
    const QImage before = window->View()->grab().toImage();
    const QSize size = window->size();
    // Copied by value, as the window that owns the model is closed before the comparison.
    const CustomModel model = *window->CustomModelOf();

    CChildFrame* opened = SaveCloseOpen(window, dir.filePath(QStringLiteral("m.torvelin")));
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->CustomModelOf(), nullptr);
    // The models are compared as well as the pixels, since two different models may draw the same
    // picture.
    EXPECT_EQ(*opened->CustomModelOf(), model);
    opened->resize(size);
    opened->View()->repaint();
    EXPECT_EQ(opened->View()->grab().toImage(), before) << Label();
}

// The range leaves out its end, so it covers indexes 0 to 7; a kind added later needs a wider
// range. The type key becomes part of the test's name, so it must be unique and hold only
// characters that gtest allows there.
INSTANTIATE_TEST_SUITE_P(Kinds, KindRoundTrip, ::testing::Range(0, 8), [](const auto& info) {
    return std::string(FractalKinds()[info.param].typeKey);
});

TEST_F(EditorTest, EditorOpensAgainWithItsModelAndLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.torvelin"));
    AdvancedFrame* editor = OpenEditor("Kochina krivulja");
    ASSERT_NE(editor, nullptr);
    const Ui::ModelForm& form = editor->Form()->Controls();
    // The sliders act on the selected point, so the row is clicked before they are moved.
    ClickRow(form.listPoints, 2);
    form.sliderX->setValue(45);
    form.sliderY->setValue(40);
    ClickRow(form.listPolygons, 1);
    // Only two of the four edits are changed; the other two keep their 0, which gives the line (0,
    // -15) to (420, 0) expected below.
    form.editEndX->setText(QStringLiteral("420"));
    form.editStartY->setText(QStringLiteral("-15"));
    // Copies of the lists, because the editor is closed before they are compared.
    const PointList points = editor->editPoints;
    const FlagList flags = editor->editFlags;

    AdvancedFrame* opened = SaveCloseAndReopen(editor, path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->typeKey, "Fract8");
    EXPECT_EQ(opened->editPoints, points);
    EXPECT_EQ(opened->editFlags, flags);
    EXPECT_EQ(opened->Form()->TypedLine(), (Line{0, -15, 420, 0}));
    // The row's text is checked besides the flags, so the list must have been filled again from
    // the model read.
    EXPECT_EQ(opened->Form()->Controls().listPolygons->item(1)->text(),
              QStringLiteral("2. poligon  ostavi"));
}

TEST_F(EditorTest, EmptyFileOpensABlankWindow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.torvel"));
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Nothing was written, so the file has no bytes. It must open as a window with no opener and
    // an empty type key, not be refused as a bad document.
    empty.close();
    auto* opened = qobject_cast<CChildFrame*>(mainFrame->OpenDocumentFile(path));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Opener(), nullptr);
    EXPECT_EQ(opened->View()->Scene().typeKey, "");
}

TEST_F(EditorTest, BadFileOpensNothingAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.torvelin"));
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well-formed JSON with the right format name: only the version is at fault, which is why the
    // message must speak of a newer Torvelin.
    bad.write(R"({"format": "torvelin", "version": 9})");
    bad.close();
    const int windows = static_cast<int>(mainFrame->Workspace()->subWindowList().size());
    QString said;
    // The message box runs its own event loop inside OpenDocumentFile, so its answer is queued
    // beforehand. The timer fires in that loop, notes the text and closes the box; otherwise the
    // call would not return.
    QTimer::singleShot(0, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    EXPECT_EQ(mainFrame->OpenDocumentFile(path), nullptr);
    EXPECT_TRUE(said.contains(path)) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("newer Torvelin"))) << said.toStdString();
    // The count taken before the attempt must still hold, so no half-opened window is left behind.
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), windows);
}

// An editor with edits shows it in its title and asks before it closes; saving clears the mark.
TEST_F(EditorTest, UnsavedEditsAreNotLostSilently) {
    AdvancedFrame* editor = OpenEditor("Box fraktali");
    ASSERT_NE(editor, nullptr);
    editor->repaint();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Advanced fractal options (Box fraktali)"));
    // Clicking a polygon's row changes the model, which is enough to mark the editor.
    ClickRow(editor->Form()->Controls().listPolygons, 4);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Advanced fractal options (Box fraktali) *"));

    QString asked;
    // The answer is arranged before the close, as the question holds up the call until it is
    // answered.
    AnswerNextQuestion(QMessageBox::Cancel, &asked);
    editor->close();
    Settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("not saved")));
    ASSERT_TRUE(mainFrame->Workspace()->subWindowList().contains(editor)); // still open

    QTemporaryDir dir;
    mainFrame->Workspace()->setActiveSubWindow(editor);
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(dir.filePath(QStringLiteral("e.torvelin"))));
    EXPECT_FALSE(editor->IsModified());
    // Saved, it names its file too.
    EXPECT_EQ(editor->windowTitle(),
              QStringLiteral("Advanced fractal options (Box fraktali) - e.torvelin"));
    // Typing into an edit must set the mark again, not only a change to the model.
    editor->Form()->Controls().editEndX->setFocus();
    QTest::keyClick(editor->Form()->Controls().editEndX, '7');
    EXPECT_TRUE(editor->IsModified());
    AnswerNextQuestion(QMessageBox::Discard);
    editor->close();
    Settle();
    // The editor may be deleted by now, so its pointer is only compared and not followed.
    EXPECT_FALSE(mainFrame->Workspace()->subWindowList().contains(editor));
}

// Closing the main window asks once for every editor with edits and every window whose file
// holds another view; a window that stands for no file is not asked about. Cancel keeps
// everything open.
TEST_F(EditorTest, ClosingTheMainWindowAsksOnceForAllEditedEditors) {
    QTemporaryDir dir;
    Select("Kochina pahuljica");
    CChildFrame* saved = ShowFull();
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(dir.filePath(QStringLiteral("flake.torvelin"))));
    // Pressed after the save, so the window's view no longer matches its file and it counts as
    // changed.
    QTest::keyClick(saved->View(), '+');
    ASSERT_NE(ShowFull(), nullptr); // drawn, never saved
    AdvancedFrame* first = OpenEditor("Box fraktali");
    AdvancedFrame* second = OpenEditor("Kochina krivulja");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ClickRow(first->Form()->Controls().listPolygons, 0);
    ClickRow(second->Form()->Controls().listPolygons, 1);
    QString asked;
    AnswerNextQuestion(QMessageBox::Cancel, &asked);
    EXPECT_FALSE(mainFrame->close());
    // The three are the saved window with its new depth and the two edited editors; the window
    // that was drawn and never saved is left out.
    EXPECT_EQ(asked, QStringLiteral("3 windows have changes that are not saved. Save them?"));
    EXPECT_TRUE(mainFrame->isVisible());
    // The refused close must leave the changes in place, so the second close asks again and needs
    // its own answer.
    AnswerNextQuestion(QMessageBox::Discard);
    EXPECT_TRUE(mainFrame->close());
    EXPECT_FALSE(first->IsModified());
}

// An export draws the window's view anew at the size chosen, carries the window's document, and
// opens again as the same window; a cancelled export leaves no file.
TEST_F(EditorTest, ExportedPictureIsTheViewLargerAndOpensAgain) {
    QTemporaryDir dir;
    Select("Kochina pahuljica");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window->View(), '+');
    const QSize twice = window->View()->size() * 2;
    const QString path = dir.filePath(QStringLiteral("big.png"));
    const ExportResult result = ExportAndWait(*mainFrame, twice, path);
    ASSERT_TRUE(result.written) << result.error.toStdString();

    const QImage exported(path);
    ASSERT_EQ(exported.size(), twice);
    QImage expected;
    FractalPicture picture;
    // The expected picture is drawn straight from the scaled inputs, so the test compares the
    // export with a fresh drawing and not with an enlarged grab.
    picture.Draw(ScaledInputs(window->View()->Inputs(), twice), expected);
    // Images of different formats compare as unequal even with the same colours, so the loaded PNG
    // is converted first.
    EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32), expected);
    // Four times the pixels may take four times the work.
    EXPECT_EQ(ScaledInputs(window->View()->Inputs(), twice).workBudget, kWorkBudget * 4);
    // More detail, not larger pixels: twice as much ink along the curve, about.
    const QRect all(QPoint(0, 0), twice);
    // Twice the size should give about twice the width of ink; asking for more than one and a half
    // times leaves room for parts that do not scale exactly.
    EXPECT_GT(InkBox(exported.convertToFormat(QImage::Format_RGB32), all).width(),
              InkBox(window->View()->grab().toImage(), window->View()->rect()).width() * 3 / 2);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> inside = DocumentInPicture(file);
    ASSERT_TRUE(inside.has_value());
    // Depth 3 comes from the '+' pressed above, so the document inside is that of the window as it
    // was exported.
    EXPECT_EQ(ReadDocument(*inside).document->scene.depth, 3);

    auto* opened = qobject_cast<CChildFrame*>(mainFrame->OpenDocumentFile(path));
    ASSERT_NE(opened, nullptr);
    opened->View()->repaint();
    EXPECT_EQ(opened->View()->Scene().typeKey, "Fract9");
    EXPECT_EQ(opened->View()->Scene().depth, 3);

    // As SVG and PDF too, each with the document inside; the SVG opens as the window again.
    for (const char* name : {"big.svg", "big.pdf"}) {
        const QString vector = dir.filePath(QLatin1String(name));
        const ExportResult written = ExportAndWait(*mainFrame, twice, vector);
        ASSERT_TRUE(written.written) << name << ": " << written.error.toStdString();
        QFile vectorFile(vector);
        ASSERT_TRUE(vectorFile.open(QIODevice::ReadOnly));
        // The document's JSON is stored as XML text, so its quotes appear escaped. The search runs
        // over raw bytes, so in the PDF that part must also be stored uncompressed.
        EXPECT_TRUE(vectorFile.readAll().contains("&quot;kind&quot;: &quot;Fract9&quot;")) << name;
    }
    auto* fromSvg = qobject_cast<CChildFrame*>(
        mainFrame->OpenDocumentFile(dir.filePath(QStringLiteral("big.svg"))));
    ASSERT_NE(fromSvg, nullptr);
    EXPECT_EQ(fromSvg->View()->Scene().typeKey, "Fract9");
    EXPECT_EQ(fromSvg->View()->Scene().depth, 3);

    // Set before the export starts, so the outcome does not depend on timing.
    std::atomic<bool> cancelled{true};
    const QString none = dir.filePath(QStringLiteral("none.png"));
    const ExportResult stopped = ExportPicture(window->View()->Inputs(), QSize(4000, 4000),
                                               PictureFormat::Png, {}, none, cancelled);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(QFile::exists(none));
    // The three are big.png, big.svg and big.pdf; a partial file left by the cancelled export
    // would make a fourth.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // only the three exports
}

// File > Export returns at once and draws on the pool: the window answers keys while it works,
// and the progress dialog's Cancel ends it with nothing written and no message.
TEST_F(EditorTest, ExportRunsBesideTheWindowAndCancelLeavesNoFile) {
    QTemporaryDir dir;
    Select("Kochina pahuljica");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    const QString path = dir.filePath(QStringLiteral("huge.png"));
    // The callback writes here through a reference, so the test has to wait for the export's end
    // before this variable goes out of scope.
    std::optional<ExportResult> ended;
    // 20000 by 20000 is 400 million pixels, meant to keep the export busy while the lines below
    // cancel it and press a key.
    ASSERT_TRUE(mainFrame->ExportActive(QSize(20000, 20000), path,
                                        [&ended](const ExportResult& result) { ended = result; }));
    auto* progress = mainFrame->findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    emit progress->canceled(); // as its Cancel button does
    const int depth = window->Scene().depth;
    QTest::keyClick(window->View(), '+');
    EXPECT_EQ(window->Scene().depth, depth + 1);
    // The wait handles events, which lets the end of the export be reported; two minutes is the
    // upper limit, not the expected time.
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended.has_value(); }, 120000));
    EXPECT_TRUE(ended->cancelled);
    EXPECT_FALSE(ended->written);
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are listed too, so a temporary file left beside the target would be found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Deletions put off with deleteLater are carried out now; otherwise a dialog already on its
    // way out could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mainFrame->findChild<QProgressDialog*>(), nullptr);
}

// A picture exported at another size than the window's draws a larger figure, and its labels
// still say the window's numbers, in the PNG, the SVG and the PDF alike.
TEST_F(EditorTest, ExportAtAnySizeKeepsTheWindowsLabelNumbers) {
    Select("Pitagorino stablo");
    Pane().Controls().editStartX->setText(QStringLiteral("300"));
    Pane().Controls().editEndX->setText(QStringLiteral("380"));
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    SetDepth(*window, 20);
    const FractalInputs inputs = window->View()->Inputs();
    // The sizes cover a larger, a smaller and an unchanged picture, since a label taken from the
    // scaled line would be right only at the window's own size.
    for (const QSize size :
         {QSize(1704, 1234), QSize(1620, 1200), QSize(400, 300), window->View()->size()}) {
        FractalInputs labels = ScaledInputs(inputs, size);
        // Without the figure the recorder gets the labels alone, and the test need not draw a tree
        // of depth 20 four times.
        labels.drawFigure = false;
        RecordingDC dc;
        DrawFractal(dc, labels);
        std::vector<std::string> texts;
        for (const DrawCall& call : dc.Only(DrawCall::Text)) {
            texts.push_back(call.text);
        }
        // The whole list is compared, so an extra label, a missing one or another order fails as
        // well.
        EXPECT_EQ(texts, (std::vector<std::string>{"300", "380", "dubina: 20"}))
            << size.width() << "x" << size.height();
    }
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("tree.svg"));
    ASSERT_TRUE(ExportAndWait(*mainFrame, QSize(1704, 1234), svg).written);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains(">300</text>"));
    EXPECT_TRUE(bytes.contains(">380</text>"));
    // 600 is what 300 becomes at twice the size, so finding it would show a label made from the
    // scaled line.
    EXPECT_FALSE(bytes.contains(">600</text>"));
}
