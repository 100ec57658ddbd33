# cmake -DPROGRAM=... -DNAME=... [-DSUMMARY=...] -DPAGE=... -DHELP2MAN=... -DPERL=...
#       -DGZIP=... -P GenerateManPage.cmake
# Writes PAGE from the program's --help and --version with help2man, and PAGE.gz beside it.
# The programs speak Japanese whatever the locale, so help2man reads them as UTF-8; the
# section headings are help2man's own (English, as in the C locale).
cmake_minimum_required(VERSION 3.25)

# The program runs in a fixed environment, so that the page does not depend on the machine.
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{LANGUAGE})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

if(SUMMARY STREQUAL "")
    # The first sentence of the description: the paragraph after the usage line.
    execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
    endif()
    string(REGEX MATCH "\n\n([^\n]+)" paragraph "${help}")
    string(REGEX REPLACE "。.*" "" SUMMARY "${CMAKE_MATCH_1}")
    if(SUMMARY STREQUAL "")
        message(FATAL_ERROR "${PROGRAM} --help has no description to name the page by")
    endif()
endif()

# The include file gives the NAME section: help2man would take a --name argument as Latin-1.
get_filename_component(folder "${PAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(include "${PAGE}.h2m")
file(WRITE "${include}" "[NAME]\n${NAME} \\- ${SUMMARY}\n")
execute_process(
    COMMAND "${HELP2MAN}" --locale=C.UTF-8 --no-info --section=1 "--include=${include}"
            "--output=${PAGE}.raw" "${PROGRAM}"
    RESULT_VARIABLE status)
file(REMOVE "${include}")
if(status EQUAL 0)
    execute_process(COMMAND "${PERL}" -CSD "${CMAKE_CURRENT_LIST_DIR}/ManPageBreaks.pl"
                    INPUT_FILE "${PAGE}.raw" OUTPUT_FILE "${PAGE}" RESULT_VARIABLE status)
endif()
file(REMOVE "${PAGE}.raw")
if(NOT status EQUAL 0)
    file(REMOVE "${PAGE}")
    message(FATAL_ERROR "help2man failed on ${PROGRAM}")
endif()
# Debian installs pages compressed at the highest level, without a name or time stamp.
execute_process(COMMAND "${GZIP}" -9n -c "${PAGE}" OUTPUT_FILE "${PAGE}.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${PAGE}.gz")
    message(FATAL_ERROR "gzip failed on ${PAGE}")
endif()
