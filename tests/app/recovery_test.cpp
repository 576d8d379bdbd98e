// Recovery files: what is written while the program runs, what a new start offers after a crash,
// and what it leaves to a program that still runs.
#include "app/recovery_keeper.h"
#include "editor/advanced_frame.h"
#include "editor_fixture.h"
#include "shell/recovery_store.h"
#include "shell/torvelin_doc.h"
#include "ui_model_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class Recovery : public EditorTest {
protected:
    QStringList Files() const {
        return QDir(RecoveryStore::DefaultFolder())
            .entryList({QStringLiteral("*.torvelin")}, QDir::Files, QDir::Name);
    }

    // Leaves the program's files behind as a crash would: copied under a session whose
    // program has ended (no lock), after which the program itself exits cleanly.
    void Crash() {
        mainFrame->Recovery().Sync();
        QDir folder(RecoveryStore::DefaultFolder());
        for (const QString& name : folder.entryList(
                 {QStringLiteral("*.torvelin"), QStringLiteral("*.from")}, QDir::Files)) {
            const QString ended = QStringLiteral("1_1") + name.mid(name.lastIndexOf('-'));
            ASSERT_TRUE(QFile::copy(folder.filePath(name), folder.filePath(ended)));
        }
        mainFrame.reset();
    }

    // Starts the program again, answering the "Recovered work" dialog with the button whose text
    // is `answer`; keeps what the dialog listed.
    void StartAgain(const QString& answer, QString* listed = nullptr) {
        QTimer::singleShot(0, [answer, listed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Recovered work"));
            if (listed != nullptr) {
                *listed = box->informativeText();
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer) {
                    button->click();
                }
            }
        });
        mainFrame = StartMainFrame({QStringLiteral("torvelin")});
    }
};

} // namespace

// An edited editor and a zoomed window are written while the program runs; after a crash, the
// next start lists them and opens them with the same model and view; their old files go.
TEST_F(Recovery, CrashThenOpenAllBringsBackModelAndView) {
    AdvancedFrame* editor = OpenEditor("Box fraktali");
    ASSERT_NE(editor, nullptr);
    ClickRow(editor->Form()->Controls().listPolygons, 4);
    Select("Kochina krivulja");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window->View(), '+');
    window->View()->ZoomAt(2.0, QPointF(100, 100));
    const FractalDocument editorWas = *editor->DocumentContent();
    const FractalDocument windowWas = *window->DocumentContent();
    mainFrame->Recovery().Sync();
    EXPECT_EQ(Files().size(), 2); // the pane has nothing to keep
    Crash();
    EXPECT_EQ(Files().size(), 2) << "a clean exit leaves the crashed program's files";

    QString listed;
    StartAgain(QStringLiteral("&Open All"), &listed);
    EXPECT_TRUE(listed.contains(QStringLiteral("Box fraktali, model editor")))
        << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Kochina krivulja, dubina: 3,")));
    AdvancedFrame* backEditor = nullptr;
    CChildFrame* backWindow = nullptr;
    for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
        backEditor = backEditor ? backEditor : qobject_cast<AdvancedFrame*>(child);
        backWindow = backWindow ? backWindow : qobject_cast<CChildFrame*>(child);
    }
    ASSERT_NE(backEditor, nullptr);
    ASSERT_NE(backWindow, nullptr);
    EXPECT_EQ(WriteDocument(*backEditor->DocumentContent()), WriteDocument(editorWas));
    EXPECT_EQ(WriteDocument(*backWindow->DocumentContent()), WriteDocument(windowWas));
    EXPECT_EQ(backWindow->ViewOf().zoom, 2.0);
    EXPECT_TRUE(backEditor->IsModified());
    // Kept now in this program's own files; the ended program's are gone.
    for (const QString& name : Files()) {
        EXPECT_FALSE(name.startsWith(QStringLiteral("1_1-"))) << name.toStdString();
    }
    EXPECT_EQ(Files().size(), 2);
    AnswerNextQuestion(QMessageBox::Discard);
}

// A window saved to a file and edited after comes back standing for that file: listed by its
// figure, depth and file name, edited, and saved there by File > Save without asking where.
TEST_F(Recovery, RecoveredWindowKeepsItsFile) {
    QTemporaryDir dir;
    Select("Heighway dragon");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    const QString path = dir.filePath(QStringLiteral("dragon.torvelin"));
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(path));
    QTest::keyClick(window->View(), '+');
    const int depth = window->Scene().depth;
    Crash();

    QString listed;
    StartAgain(QStringLiteral("&Open All"), &listed);
    EXPECT_TRUE(
        listed.contains(QStringLiteral("Heighway dragon, dubina: %1 - dragon.torvelin").arg(depth)))
        << listed.toStdString();
    CChildFrame* back = nullptr;
    for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
        back = back ? back : qobject_cast<CChildFrame*>(child);
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDocument()->GetPathName(), path);
    EXPECT_TRUE(back->IsModified());
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* asked = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "asked: " << asked->windowTitle().toStdString();
            asked->close();
        }
    });
    guard.start(2000);
    ASSERT_TRUE(mainFrame->SaveChild(*back));
    guard.stop();
    EXPECT_FALSE(back->IsModified());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadDocument(saved.readAll()).document->scene.depth, depth);
    mainFrame->Recovery().Sync();
    EXPECT_TRUE(Files().isEmpty());
}

// Discard removes the files; Later keeps them for the next start.
TEST_F(Recovery, LaterKeepsDiscardRemoves) {
    AdvancedFrame* editor = OpenEditor("Kochina krivulja");
    ASSERT_NE(editor, nullptr);
    ClickRow(editor->Form()->Controls().listPolygons, 1);
    AnswerNextQuestion(QMessageBox::Discard); // none is asked: the crash exits without asking
    Crash();
    StartAgain(QStringLiteral("&Later"));
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), 1);
    EXPECT_EQ(Files().size(), 1);
    mainFrame.reset();
    StartAgain(QStringLiteral("&Discard"));
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), 1);
    EXPECT_TRUE(Files().isEmpty());
}

// Saving a window, or closing it without saving, takes its file away; a window opened from a
// file and left as it is has none.
TEST_F(Recovery, SavedOrClosedWindowsHaveNoFile) {
    QTemporaryDir dir;
    Select("Box fraktali");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    mainFrame->Recovery().Sync();
    EXPECT_EQ(Files().size(), 1);
    const QString path = dir.filePath(QStringLiteral("w.torvelin"));
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(path));
    EXPECT_TRUE(Files().isEmpty());
    QTest::keyClick(window->View(), '+');
    mainFrame->Recovery().Sync();
    EXPECT_EQ(Files().size(), 1);
    // Its file holds another view now: closing asks, and Cancel keeps it open.
    QString asked;
    AnswerNextQuestion(QMessageBox::Cancel, &asked);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, QStringLiteral("The window of w.torvelin shows another view than its file "
                                    "holds. Save it?"));
    AnswerNextQuestion(QMessageBox::Discard);
    EXPECT_TRUE(window->close());
    Settle();
    mainFrame->Recovery().Sync();
    EXPECT_TRUE(Files().isEmpty());
    ASSERT_NE(mainFrame->OpenDocumentFile(path), nullptr);
    mainFrame->Recovery().Sync();
    EXPECT_TRUE(Files().isEmpty());
}

// A program that still runs keeps its files: another neither takes nor deletes them. One that
// was killed leaves its lock behind, and its files are taken.
TEST(RecoveryStores, ARunningProgramKeepsItsOwnFiles) {
    QTemporaryDir dir;
    RecoveryStore first(dir.path());
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(first.Write(1, WriteDocument(FractalDocument{})));
    RecoveryStore second(dir.path());
    ASSERT_TRUE(second.Open());
    const QList<RecoveredFile> found = second.TakeEnded();
    EXPECT_TRUE(found.isEmpty());
    second.Discard(found);
    EXPECT_EQ(first.Keys(), QList<int>{1});

    // A program killed with its lock held: a real program of this build, killed at once.
    QProcess killed;
    killed.setProgram(QStringLiteral(TORVELIN_PROGRAM_PATH));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    killed.setProcessEnvironment(environment);
    killed.start();
    ASSERT_TRUE(killed.waitForStarted());
    const QString folder = dir.filePath(QStringLiteral("Torvelin/Torvelin/recovery"));
    QStringList locks;
    for (int tries = 0; tries < 200 && locks.isEmpty(); ++tries) {
        QTest::qWait(50);
        locks = QDir(folder).entryList({QStringLiteral("%1_*.lock").arg(killed.processId())},
                                       QDir::Files);
    }
    ASSERT_EQ(locks.size(), 1) << "the program took no lock in " << folder.toStdString();
    const QString session = locks.front().chopped(5);
    QFile left(QDir(folder).filePath(session + QStringLiteral("-3.torvelin")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    FractalDocument document;
    document.scene.typeKey = "Fract8";
    left.write(WriteDocument(document));
    left.close();
    RecoveryStore alongside(folder);
    ASSERT_TRUE(alongside.Open());
    EXPECT_TRUE(alongside.TakeEnded().isEmpty()) << "taken from a running program";
    alongside.Release();
    killed.kill();
    killed.waitForFinished();
    const QList<RecoveredFile> ended = alongside.TakeEnded();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.front().document.scene.typeKey, "Fract8");
    alongside.Discard(ended);
    EXPECT_FALSE(QFile::exists(left.fileName()));
}

// What an earlier version kept under the name it carried over (its recovery files, its
// settings) moves to the program's own name; where something stands there already, nothing is
// moved over it.
TEST(EarlierState, MovesToTheProgramsOwnName) {
    QTemporaryDir dir;
    const QByteArray dataWas = qgetenv("XDG_DATA_HOME");
    const QByteArray configWas = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    QStandardPaths::setTestModeEnabled(false); // the folders the variables name
    const auto put = [&dir](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto read = [&dir](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    put(QStringLiteral("data/Local AppWizard-Generated Applications/Torveli/recovery/1-1.torvelin"),
        "window");
    put(QStringLiteral("config/Local AppWizard-Generated Applications/Torveli.conf"), "[a]\nb=1\n");
    MoveEarlierState();
    EXPECT_EQ(read(QStringLiteral("data/Torvelin/Torvelin/recovery/1-1.torvelin")), "window");
    EXPECT_EQ(read(QStringLiteral("config/Torvelin/Torvelin.conf")), "[a]\nb=1\n");
    EXPECT_FALSE(QFileInfo::exists(
        dir.filePath(QStringLiteral("data/Local AppWizard-Generated Applications/Torveli"))));

    put(QStringLiteral("config/Local AppWizard-Generated Applications/Torveli.conf"), "older");
    MoveEarlierState();
    EXPECT_EQ(read(QStringLiteral("config/Torvelin/Torvelin.conf")), "[a]\nb=1\n");
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_DATA_HOME", dataWas);
    qputenv("XDG_CONFIG_HOME", configWas);
    if (dataWas.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    }
    if (configWas.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    }
}
