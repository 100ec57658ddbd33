#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace desktop {

// The program's entry in the desktop's software catalogue, as AppStream metainfo: what it is
// (in English and Japanese), the desktop entry that starts it, the map type it opens, the
// programs it installs, its licence and its content rating. Only an installation has it.
class Metainfo {
  public:
    // Where it goes, relative to the data folder (share/) of the installation.
    static std::filesystem::path Path();
    // The file for release `version`, made on `date` ("YYYY-MM-DD"), of a package that installs
    // `programs` (file names in its program folder), which it names in name order.
    static std::string Text(std::string_view version, std::string_view date,
                            std::span<const std::string> programs);
};

}  // namespace desktop
