# The layers' rule: the pure libraries (the framework core, the model and the view's
# computations) are standard C++ and POSIX only. The build enforces it twice: a pure
# library that links anything of Qt stops the configuration, and a Qt include in a pure
# source stops the build.

set_property(GLOBAL PROPERTY TARNWELL_PURE_TARGETS "")
set(TARNWELL_PURE_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckPureIncludes.cmake")

# tarnwell_pure_library(<name> SOURCES <files...> [DEPENDS <targets...>])
function(tarnwell_pure_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE tarnwell_warnings)
    set_property(GLOBAL APPEND PROPERTY TARNWELL_PURE_TARGETS ${name})

    add_custom_target(${name}_pure_includes
        COMMAND "${CMAKE_COMMAND}" "-DDIR=${CMAKE_CURRENT_SOURCE_DIR}"
                -P "${TARNWELL_PURE_CHECK_SCRIPT}"
        COMMENT "Checking that ${name} includes no Qt header"
        VERBATIM)
    add_dependencies(${name} ${name}_pure_includes)
endfunction()

function(_tarnwell_collect_links target out_var)
    set(seen ${${out_var}})
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
        set(target ${aliased})
    endif()
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
            list(APPEND links ${direct})
        endif()
    endif()
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    if(iface)
        list(APPEND links ${iface})
    endif()
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT link IN_LIST seen)
            list(APPEND seen ${link})
            _tarnwell_collect_links(${link} seen)
        endif()
    endforeach()
    set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# Call once every target is defined.
function(tarnwell_check_pure_links)
    get_property(pure GLOBAL PROPERTY TARNWELL_PURE_TARGETS)
    foreach(target IN LISTS pure)
        set(all "")
        _tarnwell_collect_links(${target} all)
        foreach(link IN LISTS all)
            if(link MATCHES "(^|[/:])(lib)?Qt[0-9]*([A-Z:]|$)")
                message(FATAL_ERROR
                    "The pure library '${target}' links '${link}'; pure layers use no Qt.")
            endif()
        endforeach()
    endforeach()
endfunction()
