# cmake -DDIR=<folder> -P CheckDesktopIncludes.cmake
# Fails when a source or header under <folder>, the desktop integration, includes a file of
# the program above it: anything named "app/..." or reached through "../".
if(NOT DIR)
    message(FATAL_ERROR "CheckDesktopIncludes: DIR is not set")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/IncludeRule.cmake")
tarnwell_reject_includes("${DIR}" "[<\"](\\.\\./|app/)" ""
                         "The desktop integration includes the program above it")
