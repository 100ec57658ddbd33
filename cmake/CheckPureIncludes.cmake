# cmake -DDIR=<folder> -P CheckPureIncludes.cmake
# Fails when a source or header under <folder>, outside its qt/ folders, includes Qt.
if(NOT DIR)
    message(FATAL_ERROR "CheckPureIncludes: DIR is not set")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/IncludeRule.cmake")
tarnwell_reject_includes("${DIR}" "[<\"](Q[A-Za-z]|qt)" "(^|/)qt/" "A pure layer includes Qt")
