# tarnwell_reject_includes(<folder> <include regex> <skip regex> <message>): stops with
# <message> and the offending lines when a source or header under <folder> (except the files
# whose path relative to it matches <skip regex>; "" skips none) has an include line that
# matches <include regex>.
function(tarnwell_reject_includes dir include_regex skip_regex text)
    file(GLOB_RECURSE sources
        "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc" "${dir}/*.inl")
    set(offenders "")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative "${dir}" "${source}")
        if(skip_regex AND relative MATCHES "${skip_regex}")
            continue()
        endif()
        file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*${include_regex}")
        foreach(hit IN LISTS hits)
            list(APPEND offenders "${source}: ${hit}")
        endforeach()
    endforeach()
    if(offenders)
        list(JOIN offenders "\n  " lines)
        message(FATAL_ERROR "${text}:\n  ${lines}")
    endif()
endfunction()
