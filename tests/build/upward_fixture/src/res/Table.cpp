#include "Table.h"

int TableSize() {
    return 1;
}
