# cmake -DDIR=<folder> -DABOVE=<name,name,...> -P CheckFrameworkIncludes.cmake
# Fails when a source or header under <folder> includes a file of one of the folders of src/
# named in ABOVE (the layers above the framework), as "res/..." or "../res/...".
if(NOT DIR)
    message(FATAL_ERROR "CheckFrameworkIncludes: DIR is not set")
endif()
if(NOT ABOVE)
    return()
endif()
string(REPLACE "," "|" alternatives "${ABOVE}")
file(GLOB_RECURSE sources
    "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.cpp" "${DIR}/*.cc" "${DIR}/*.inl")
set(offenders "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" hits
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(${alternatives})/")
    foreach(hit IN LISTS hits)
        list(APPEND offenders "${source}: ${hit}")
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "The framework includes a layer above it:\n  ${text}")
endif()
