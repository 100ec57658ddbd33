# The layers' rules. The pure libraries (the framework core, the model and the view's
# computations) are standard C++ and POSIX only; the framework (src/framework and its qt/
# binding) is the bottom layer and knows nothing of the program above it. The build
# enforces both twice: a pure library that links anything of Qt, or a framework library
# that links a target made in another folder of src/, stops the configuration; a Qt include
# in a pure source, or an include of another folder of src/ in a framework source, stops the
# build.

set_property(GLOBAL PROPERTY TARNWELL_PURE_TARGETS "")
set_property(GLOBAL PROPERTY TARNWELL_FRAMEWORK_TARGETS "")
set(TARNWELL_PURE_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckPureIncludes.cmake")
set(TARNWELL_LAYER_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckFrameworkIncludes.cmake")
set(TARNWELL_DESKTOP_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckDesktopIncludes.cmake")

# The folders of src/ above the framework: all but src/framework itself.
function(tarnwell_folders_above_framework out_var)
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/src"
         "${PROJECT_SOURCE_DIR}/src/*")
    set(folders "")
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${child}" AND NOT child STREQUAL "framework")
            list(APPEND folders "${child}")
        endif()
    endforeach()
    set(${out_var} ${folders} PARENT_SCOPE)
endfunction()

# tarnwell_framework_layer(<target>): <target>, made in a folder of src/framework, is of the
# framework: its sources include nothing of the other folders of src/, and it links no
# target made in them (checked by tarnwell_check_pure_links).
function(tarnwell_framework_layer target)
    set_property(GLOBAL APPEND PROPERTY TARNWELL_FRAMEWORK_TARGETS ${target})
    tarnwell_folders_above_framework(above)
    list(JOIN above "," above_text)
    add_custom_target(${target}_layer_includes
        COMMAND "${CMAKE_COMMAND}" "-DDIR=${CMAKE_CURRENT_SOURCE_DIR}" "-DABOVE=${above_text}"
                -P "${TARNWELL_LAYER_CHECK_SCRIPT}"
        COMMENT "Checking that ${target} includes nothing above the framework"
        VERBATIM)
    add_dependencies(${target} ${target}_layer_includes)
endfunction()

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

# The folder of src/ that made `link`; empty for an imported target or one made elsewhere.
function(_tarnwell_source_folder link out_var)
    set(${out_var} "" PARENT_SCOPE)
    if(NOT TARGET ${link})
        return()
    endif()
    get_target_property(imported ${link} IMPORTED)
    if(imported)
        return()
    endif()
    get_target_property(folder ${link} SOURCE_DIR)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/src" "${folder}")
    if(NOT relative MATCHES "^\\.\\.(/|$)")
        set(${out_var} "${relative}" PARENT_SCOPE)
    endif()
endfunction()

function(_tarnwell_check_framework_links)
    get_property(framework GLOBAL PROPERTY TARNWELL_FRAMEWORK_TARGETS)
    foreach(target IN LISTS framework)
        set(all "")
        _tarnwell_collect_links(${target} all)
        foreach(link IN LISTS all)
            _tarnwell_source_folder(${link} folder)
            if(folder AND NOT folder MATCHES "^framework(/|$)")
                message(FATAL_ERROR
                    "The framework library '${target}' links '${link}' of src/${folder}; "
                    "the framework links nothing above it.")
            endif()
        endforeach()
    endforeach()
endfunction()

# Call once every target is defined.
function(tarnwell_check_pure_links)
    _tarnwell_check_framework_links()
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
