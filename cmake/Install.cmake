# Installation in the GNU layout (cmake --install) and the Debian package (cpack).
include(GNUInstallDirs)

get_property(tarnwell_programs GLOBAL PROPERTY TARNWELL_PROGRAMS)
if(TARGET tarnwell)
    install(DIRECTORY "${TARNWELL_SHARE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}")
endif()
install(TARGETS ${tarnwell_programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The documents a Debian package carries in share/doc/<package>: the changelog (a native
# package's, compressed as Debian's tools compress it) and the machine-readable copyright
# file, whose licence text is that of LICENSE.
set(tarnwell_license "${PROJECT_SOURCE_DIR}/LICENSE")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tarnwell_license}")
set(tarnwell_doc_dir "${PROJECT_BINARY_DIR}/doc")
file(MAKE_DIRECTORY "${tarnwell_doc_dir}")
execute_process(COMMAND gzip -9n -c "${TARNWELL_CHANGELOG}"
                OUTPUT_FILE "${tarnwell_doc_dir}/changelog.gz" RESULT_VARIABLE tarnwell_gzip)
if(NOT tarnwell_gzip EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${TARNWELL_CHANGELOG}")
endif()
file(READ "${tarnwell_license}" tarnwell_license_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" tarnwell_holder "${tarnwell_license_text}")
set(tarnwell_holder "${CMAKE_MATCH_1}")
string(FIND "${tarnwell_license_text}" "Permission is hereby granted" tarnwell_grant)
if(tarnwell_holder STREQUAL "" OR tarnwell_grant LESS 0)
    message(FATAL_ERROR "LICENSE is not the MIT licence with a copyright line")
endif()
string(SUBSTRING "${tarnwell_license_text}" ${tarnwell_grant} -1 tarnwell_grant_text)
string(STRIP "${tarnwell_grant_text}" tarnwell_grant_text)
# In the copyright format a licence text is indented by one space, an empty line is " .".
string(REPLACE "\n\n" "\n.\n" tarnwell_grant_text "${tarnwell_grant_text}")
string(REPLACE "\n" "\n " tarnwell_grant_text "${tarnwell_grant_text}")
file(WRITE "${tarnwell_doc_dir}/copyright"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: Tarnwell\n"
    "\n"
    "Files: *\n"
    "Copyright: ${tarnwell_holder}\n"
    "License: Expat\n"
    " ${tarnwell_grant_text}\n")
install(FILES "${tarnwell_doc_dir}/changelog.gz" "${tarnwell_doc_dir}/copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tarnwell")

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
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the packages of the linked libraries. Qt loads its platform plugins,
# the editor its Japanese catalogue and the programs libacl and libattr (at their first
# replaced file) at run time, which it cannot see; the editor reads
# the desktop's privacy setting with gsettings (libglib2.0-bin), whose libraries
# (libglib2.0-0) Qt needs as well.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libacl1, libattr1, libglib2.0-0, libglib2.0-bin")
# The caches of MIME types, desktop entries and icons are refreshed by these packages' own
# triggers on our folders, so the package needs no scripts of its own. Every text of the
# program is Japanese: a Japanese font, one whose Latin letters are proportional. (Where the
# platform names only a generic family, the editor itself takes the best proportional face:
# the first Japanese face for sans-serif can be IPA Gothic, whose Latin letters are all of one
# width, and the recommended font need not be matched before it.)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-noto-cjk")
# tarnwell-merge --install writes git's settings with git itself.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS git)
include(CPack)
