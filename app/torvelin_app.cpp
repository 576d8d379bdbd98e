#include "app/torvelin_app.h"

#include "app/main_frame.h"
#include "app/recovery_keeper.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The program's own name, under which its settings and data are kept.
constexpr const char* kOrganization = "Torvelin";
constexpr const char* kApplication = "Torvelin";
// Where earlier versions kept them, under a name the program once carried over by mistake.
constexpr const char* kEarlierOrganization = "Local AppWizard-Generated Applications";
constexpr const char* kEarlierApplication = "Torveli";

} // namespace

void MoveEarlierState() {
    const QString earlier = QString::fromLatin1(kEarlierOrganization);
    const QString earlierName = QString::fromLatin1(kEarlierApplication);
    const QString organization = QString::fromLatin1(kOrganization);
    const QString application = QString::fromLatin1(kApplication);
    // Moved only where nothing stands under the new name yet, so that nothing is overwritten.
    const auto move = [](const QString& from, const QString& to) {
        if (QFileInfo::exists(from) && !QFileInfo::exists(to)) {
            QDir().mkpath(QFileInfo(to).absolutePath());
            QDir().rename(from, to);
        }
    };
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    move(data + QLatin1Char('/') + earlier + QLatin1Char('/') + earlierName,
         data + QLatin1Char('/') + organization + QLatin1Char('/') + application);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    move(config + QLatin1Char('/') + earlier + QLatin1Char('/') + earlierName +
             QStringLiteral(".conf"),
         config + QLatin1Char('/') + organization + QLatin1Char('/') + application +
             QStringLiteral(".conf"));
}

std::unique_ptr<CMainFrame> StartMainFrame(const QStringList& arguments) {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    MoveEarlierState();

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
