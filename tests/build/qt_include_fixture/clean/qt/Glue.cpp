// Qt glue lives in qt/ folders, which the layer check leaves alone.
#include <QtCore/QString>

int Glue() {
    return QString().size();
}
