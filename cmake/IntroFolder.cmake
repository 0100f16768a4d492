# What a build by hand reads of a group's intro folder at configure: only
# files that are regular files, no links, within the byte limits that
# IntroRules (intro/IntroRules.h) holds too. A FIFO would hang the configure,
# a link to a device would be read without end, and a link to a file
# elsewhere would build someone's private file into the program; each is
# refused before it is opened. divuvad-checkintro checks the rest.
#
# Run as a script, it checks the folder DIR and ends with the message:
#   cmake -DDIR=folder -P cmake/IntroFolder.cmake

# The files of an intro, in the order of their checks, as the C++ rules
# compile them: the names between quotes in intro/IntroFileNames.inc.
function(divuvad_intro_file_names out)
    set(list "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../intro/IntroFileNames.inc")
    file(STRINGS "${list}" lines REGEX "^\"[^\"]+\",$")
    list(TRANSFORM lines REPLACE "^\"([^\"]+)\",$" "\\1")
    if(NOT lines)
        message(FATAL_ERROR "${list} names no file of an intro")
    endif()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The byte limits of IntroRules::LargestFile; a test holds them the same.
set(DIVUVAD_INTRO_LARGEST_TEXT 1048576)
set(DIVUVAD_INTRO_LARGEST_PICTURE 8388608)
set(DIVUVAD_INTRO_LARGEST_BUTTON 1048576)

# Ends the configure with a message when the entry `name` of the intro
# folder `dir` is one that the build may not read.
function(divuvad_intro_check_file dir name)
    set(path "${dir}/${name}")
    if(IS_SYMLINK "${path}")
        file(READ_SYMLINK "${path}" says)
        file(REAL_PATH "${path}" real)
        if(NOT EXISTS "${real}")
            message(FATAL_ERROR "The intro folder holds a link that leads nowhere: ${name} -> ${says}; put the file itself in its place, or remove the link")
        endif()
        message(FATAL_ERROR "The intro folder holds a link: ${name} -> ${says} (that is ${real}); copy the file into the folder in its place")
    endif()
    # CMake tells no FIFO from a file; stat, which every build machine has,
    # does without opening it.
    execute_process(COMMAND stat --format=%F -- "${path}"
        OUTPUT_VARIABLE kind OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "The intro folder's ${name} cannot be read")
    endif()
    if(NOT kind MATCHES "^regular (empty )?file$")
        message(FATAL_ERROR "The intro folder's ${name} is not a file but a ${kind}")
    endif()
    if(name MATCHES "\\.txt$")
        set(largest ${DIVUVAD_INTRO_LARGEST_TEXT})
    elseif(name MATCHES "\\.bmp$")
        set(largest ${DIVUVAD_INTRO_LARGEST_BUTTON})
    else()
        set(largest ${DIVUVAD_INTRO_LARGEST_PICTURE})
    endif()
    file(SIZE "${path}" size)
    if(size GREATER largest)
        math(EXPR mib "${largest} / 1048576")
        message(FATAL_ERROR "The intro folder's ${name} is ${size} bytes; the file may hold at most ${mib} MiB (${largest} bytes)")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    divuvad_intro_file_names(names)
    foreach(name IN LISTS names)
        if(IS_SYMLINK "${DIR}/${name}" OR (EXISTS "${DIR}/${name}" AND NOT IS_DIRECTORY "${DIR}/${name}"))
            divuvad_intro_check_file("${DIR}" "${name}")
        endif()
    endforeach()
endif()
