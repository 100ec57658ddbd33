# cmake -DSOURCE=<project> -DBINARY=<folder> -DWERROR=<ON|OFF|default> -P WarningFlags.cmake
# Configures the project's pure layers alone (no Qt, no tests) and checks what its compile
# commands turn on: the warnings always, warnings as errors only when TARNWELL_WERROR is ON.
set(options -DTARNWELL_BUILD_APP=OFF -DTARNWELL_BUILD_TESTS=OFF -DTARNWELL_BUILD_BENCHMARKS=OFF
            -DCMAKE_BUILD_TYPE=Release)
if(NOT WERROR STREQUAL "default")
    list(APPEND options "-DTARNWELL_WERROR=${WERROR}")
endif()
file(REMOVE_RECURSE "${BINARY}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G Ninja ${options}
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
if(failed)
    message(FATAL_ERROR "Configuring failed: ${errors}")
endif()
file(READ "${BINARY}/compile_commands.json" commands)
if(NOT commands MATCHES "-Wall -Wextra -Wpedantic")
    message(FATAL_ERROR "The compile commands lack -Wall -Wextra -Wpedantic")
endif()
string(FIND "${commands}" "-Werror" at)
if(WERROR STREQUAL "ON" AND at EQUAL -1)
    message(FATAL_ERROR "TARNWELL_WERROR=ON compiles without -Werror")
elseif(NOT WERROR STREQUAL "ON" AND NOT at EQUAL -1)
    message(FATAL_ERROR "TARNWELL_WERROR=${WERROR} compiles with -Werror")
endif()
