# cmake -DDIR=<folder> -DABOVE=<name,name,...> -P CheckFrameworkIncludes.cmake
# Fails when a source or header under <folder> includes a file of one of the folders of src/
# named in ABOVE (the layers above the framework), as "res/..." or "../res/...".
if(NOT DIR)
    message(FATAL_ERROR "CheckFrameworkIncludes: DIR is not set")
endif()
if(NOT ABOVE)
    return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/IncludeRule.cmake")
string(REPLACE "," "|" alternatives "${ABOVE}")
tarnwell_reject_includes("${DIR}" "[<\"](\\.\\./)*(${alternatives})/" ""
                         "The framework includes a layer above it")
