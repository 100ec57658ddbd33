// A pure source that reaches for Qt: the layer check must reject it.
#include <QString>

int Leak() {
    return QString().size();
}
