# Installation in the GNU layout (cmake --install) and the Debian package (cpack).
include(GNUInstallDirs)

set(tarnwell_programs tarnwell-export tarnwell-merge tarnwell-thumbnail)
if(TARGET tarnwell)
    list(PREPEND tarnwell_programs tarnwell)
    install(DIRECTORY "${TARNWELL_SHARE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}")
endif()
install(TARGETS ${tarnwell_programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

set(TARNWELL_PACKAGE_MAINTAINER "Tarnwell packager <packager@tarnwell.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwell)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tarnwell edits the 30 x 30 maze maps of the game Grimhold with the mouse,"
    "saves them as .twl files and exports them as the XML that the game reads."
    "The package also holds tarnwell-export, which exports many maps in one call"
    "with no display and shows a map as text for git diff, tarnwell-merge, which"
    "merges the maps of two git branches cell by cell, and tarnwell-thumbnail,"
    "which gives file managers previews of map files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNWELL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the packages of the linked libraries. Qt loads its platform plugins
# and the editor its Japanese catalogue at run time, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
# The caches of MIME types, desktop entries and icons are refreshed by these packages' own
# triggers on our folders, so the package needs no scripts of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-ipafont-gothic")
# tarnwell-merge --install writes git's settings with git itself.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS git)
include(CPack)
