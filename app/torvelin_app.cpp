#include "app/torvelin_app.h"

#include "app/main_frame.h"
#include "app/recovery_keeper.h"

#include <QCommandLineParser>

namespace {

constexpr const char* kSettingsKey = "Local AppWizard-Generated Applications";
constexpr const char* kApplicationTitle = "Torveli";

} // namespace

std::unique_ptr<CMainFrame> StartMainFrame(const QStringList& arguments) {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsKey));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));

    auto mainFrame = std::make_unique<CMainFrame>();
    mainFrame->CreateSelectorPane();

    // Read and set aside: a file named on the command line is not opened.
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("ignored"));
    (void)parser.parse(arguments);

    mainFrame->show();
    // Work an ended program left in recovery files is offered before anything else.
    mainFrame->Recovery().OfferRecoveredWork();
    return mainFrame;
}

CTorvelinApp::CTorvelinApp(int& argc, char** argv) : QApplication(argc, argv) {}

CTorvelinApp::~CTorvelinApp() = default;

bool CTorvelinApp::InitInstance() {
    mainFrame = StartMainFrame(arguments());
    return mainFrame != nullptr;
}
