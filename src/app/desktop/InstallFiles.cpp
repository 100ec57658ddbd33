// InstallFiles FOLDER: writes the system-wide desktop files into FOLDER of the build tree,
// from which the installation copies them to share/.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Metainfo.h"
#include "Registration.h"

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        // Every program of the package, the editor among them, as the build lists them.
        const std::vector<std::string> programs{TARNWELL_PROGRAMS};
        // A file that an earlier version made and this one does not must not be installed.
        fs::remove_all(folder);
        std::vector<desktop::Registration::InstalledFile> files =
            desktop::Registration::InstalledFiles();
        files.emplace_back(
            desktop::Metainfo::Path(),
            desktop::Metainfo::Text(TARNWELL_VERSION, TARNWELL_RELEASE_DATE, programs));
        for (const auto& [path, bytes] : files) {
            const fs::path target = folder / path;
            fs::create_directories(target.parent_path());
            std::ofstream out(target, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out) {
                throw std::runtime_error("cannot write " + target.string());
            }
        }
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
