// The application object and its start-up.
#pragma once

#include <QApplication>
#include <memory>

class CMainFrame;

class CTorvelinApp : public QApplication {
    Q_OBJECT
public:
    CTorvelinApp(int& argc, char** argv);
    ~CTorvelinApp() override;

    // Sets up the settings, the main window and the selector pane; false if start-up failed.
    bool InitInstance();
    CMainFrame* MainFrame() const { return mainFrame.get(); }

private:
    std::unique_ptr<CMainFrame> mainFrame;
};

// The start-up steps: settings, the main window with its templates and the selector pane. The
// command line is read and nothing in it is acted upon. The window is shown.
std::unique_ptr<CMainFrame> StartMainFrame(const QStringList& arguments);

// Moves the settings and data an earlier version kept under "Local AppWizard-Generated
// Applications/Torveli" (recovery files and all) to the program's own name, where nothing stands
// there yet.
void MoveEarlierState();
