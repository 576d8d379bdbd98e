#include "resources.h"

#include <QtCore/qglobal.h>

// Resources compiled into a static library are registered by hand.
void InitTorvelinResources() {
    Q_INIT_RESOURCE(torvelin);
}
