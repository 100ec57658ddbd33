# Manual pages made from the programs themselves: help2man turns a program's --help and
# --version into its page, so the page says exactly what the program says and there is no
# second text to keep in step.
#
# tarnwell_add_man_page(<target> [SUMMARY <text>])
#   Builds man/man1/<target>.1 (and its gzip -9n copy, which is installed in man1/) in the
#   build tree whenever the program changes. SUMMARY is the one line of the NAME section
#   (what whatis and apropos show); without it, the first sentence of the description in
#   --help is used. The program must answer --help and --version without a display.
option(TARNWELL_MAN_PAGES "Generate and install the manual pages (needs help2man)" ON)
if(TARNWELL_MAN_PAGES)
    find_program(TARNWELL_HELP2MAN help2man)
    find_program(TARNWELL_PERL perl)
    find_program(TARNWELL_GZIP gzip)
    if(NOT TARNWELL_HELP2MAN OR NOT TARNWELL_PERL OR NOT TARNWELL_GZIP)
        message(FATAL_ERROR "The manual pages need help2man, perl and gzip (Debian: apt-get install "
                            "help2man); -DTARNWELL_MAN_PAGES=OFF builds without them.")
    endif()
endif()
set(TARNWELL_MAN_DIR "${PROJECT_BINARY_DIR}/man/man1")
set(tarnwell_man_script "${CMAKE_CURRENT_LIST_DIR}/GenerateManPage.cmake")
set(tarnwell_man_breaks "${CMAKE_CURRENT_LIST_DIR}/ManPageBreaks.pl")

function(tarnwell_add_man_page target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY" "")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tarnwell_add_man_page: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TARNWELL_MAN_PAGES)
        return()
    endif()
    set(page "${TARNWELL_MAN_DIR}/${target}.1")
    add_custom_command(OUTPUT "${page}" "${page}.gz"
        COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${target}>" "-DNAME=${target}"
                "-DSUMMARY=${arg_SUMMARY}" "-DPAGE=${page}" "-DHELP2MAN=${TARNWELL_HELP2MAN}"
                "-DPERL=${TARNWELL_PERL}" "-DGZIP=${TARNWELL_GZIP}" -P "${tarnwell_man_script}"
        DEPENDS ${target} "${tarnwell_man_script}" "${tarnwell_man_breaks}"
        COMMENT "Writing the manual page of ${target}"
        VERBATIM)
    add_custom_target(${target}_man_page ALL DEPENDS "${page}.gz")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()
