# The SHA-256 of each fixed-size chunk of a file, for the install's archive
# check, which hashes the chunks on all cores at once. CMake hashes only
# whole files, so each chunk is first copied out on its own: file(DOWNLOAD)
# of a file:// address reads a byte range exactly, on the build machine,
# which serves the cross build as well as the native one without a tool of
# its own.

# Sets `out` to the chunks' digests in hex, one per chunk of `chunk_size`
# bytes (the last one shorter), each as a C++ string literal on a line.
function(divuvad_archive_chunks file chunk_size out)
    file(SIZE "${file}" size)
    # Every byte of the path goes into the address escaped, so that no
    # space, '#', '?' or '%' in it reads as part of the address.
    string(HEX "${file}" hex)
    string(REGEX REPLACE "(..)" "%\\1" address "${hex}")
    string(REPLACE "%2f" "/" address "${address}")
    set(piece "${CMAKE_CURRENT_BINARY_DIR}/archive-chunk.part")
    set(lines "")
    set(start 0)
    while(start LESS size)
        math(EXPR end "${start} + ${chunk_size} - 1")
        if(end GREATER_EQUAL size)
            math(EXPR end "${size} - 1")
        endif()
        file(REMOVE "${piece}")
        file(DOWNLOAD "file://${address}" "${piece}" RANGE_START ${start} RANGE_END ${end} STATUS status)
        list(GET status 0 code)
        math(EXPR expected "${end} - ${start} + 1")
        set(got -1)
        if(EXISTS "${piece}")
            file(SIZE "${piece}" got)
        endif()
        if(NOT code EQUAL 0 OR NOT got EQUAL expected)
            file(REMOVE "${piece}")
            message(FATAL_ERROR "Cannot read bytes ${start} to ${end} of ${file}: ${status}")
        endif()
        file(SHA256 "${piece}" digest)
        string(APPEND lines "        \"${digest}\"\n")
        math(EXPR start "${end} + 1")
    endwhile()
    file(REMOVE "${piece}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
