# The programs of the package, each listed once: tarnwell_add_program adds its target to the
# global property TARNWELL_PROGRAMS, from which the installation installs them, the catalogue's
# metainfo names them and the install tests expect them.
set_property(GLOBAL PROPERTY TARNWELL_PROGRAMS "")

# tarnwell_add_program(<name> SUMMARY <text> SOURCES <sources...>): a program of the package,
# built into the program folder beside the others, with its manual page, whose NAME line is
# SUMMARY.
function(tarnwell_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY" "SOURCES")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
        message(FATAL_ERROR "tarnwell_add_program(${name}): SOURCES needed, "
                            "unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TARNWELL_PROGRAM_DIR}")
    tarnwell_add_man_page(${name} SUMMARY "${arg_SUMMARY}")
    set_property(GLOBAL APPEND PROPERTY TARNWELL_PROGRAMS ${name})
endfunction()

# tarnwell_define_programs(<target>): gives <target> the compile definition TARNWELL_PROGRAMS,
# every program of the package as a list of string literals ("a","b"). The definitions are set
# when the whole tree has been configured, so that a target defined before the last program
# (the editor adds itself after the desktop folder) gets every one.
set_property(GLOBAL PROPERTY TARNWELL_PROGRAM_LIST_TARGETS "")
function(tarnwell_define_programs target)
    set_property(GLOBAL APPEND PROPERTY TARNWELL_PROGRAM_LIST_TARGETS ${target})
endfunction()

function(_tarnwell_define_programs)
    get_property(programs GLOBAL PROPERTY TARNWELL_PROGRAMS)
    list(JOIN programs "\",\"" literals)
    get_property(targets GLOBAL PROPERTY TARNWELL_PROGRAM_LIST_TARGETS)
    foreach(target IN LISTS targets)
        target_compile_definitions(${target} PRIVATE "TARNWELL_PROGRAMS=\"${literals}\"")
    endforeach()
endfunction()
# This file is included by the top-level CMakeLists.txt: the call runs at its end.
cmake_language(DEFER CALL _tarnwell_define_programs)
