// A pure source: standard C++ only.
#include <string>

int Pure() {
    return static_cast<int>(std::string("quiet").size());
}
