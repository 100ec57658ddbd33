// A framework source that reaches up for the program's resources: the layer check must
// reject it.
#include "res/Table.h"

int Leak() {
    return TableSize();
}
