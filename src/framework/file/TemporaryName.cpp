#include "TemporaryName.h"

namespace fw {

namespace {

// Drawn from the system's source each time: a generator's state would be copied into
// every forked child, and children would then race for the same names.
std::string RandomSuffix(std::random_device& source) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(10, '0');
    for (char& c : suffix) {
        c = kAlphabet[pick(source)];
    }
    return suffix;
}

}  // namespace

std::string TemporaryName(const std::string& folder, std::random_device& source) {
    return folder + "/.tarnwell-" + RandomSuffix(source) + ".tmp";
}

}  // namespace fw
