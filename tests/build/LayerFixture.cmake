# cmake -DSOURCE=<fixture> -DBINARY=<folder> -DLAYERS=<Layers.cmake> -DUPWARD=<case>
#       -DEXPECT=<regex> -P LayerFixture.cmake
# Configures (UPWARD handed on) and builds a fixture project with the layer rules; passes
# only when one of the two steps fails with a message matching EXPECT.
file(REMOVE_RECURSE "${BINARY}")
execute_process(COMMAND "${CMAKE_COMMAND}" -G Ninja -S "${SOURCE}" -B "${BINARY}"
                        "-DTARNWELL_LAYERS=${LAYERS}" "-DUPWARD=${UPWARD}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT failed)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
endif()
if(NOT failed)
    message(FATAL_ERROR "The fixture ${SOURCE} configured and built; the layer rule let it pass")
endif()
if(NOT "${output}${errors}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "The fixture failed otherwise than expected:\n${output}${errors}")
endif()
message(STATUS "Stopped as expected: ${CMAKE_MATCH_0}")
