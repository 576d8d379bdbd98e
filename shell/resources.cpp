#include "shell/resources.h"

#include <QIcon>
#include <QtCore/qglobal.h>

// Resources compiled into a static library are registered by hand.
void InitTorvelinResources() {
    Q_INIT_RESOURCE(torvelin);
}

QIcon ProgramIcon() {
    InitTorvelinResources();
    return QIcon(QStringLiteral(":/icons/torvelin.svg"));
}
