# unrar.dll from the same source and patches as the Linux library: the
# library's DLL code is Windows code to begin with. The patched copy is made
# when the build is configured, so that its files can be compiled as a
# target of their own.
set(_work "${CMAKE_CURRENT_BINARY_DIR}/source")
set(_stamp_text "")
foreach(_file IN LISTS _unrar_patches _unrar_sources)
    file(SHA256 "${_file}" _hash)
    string(APPEND _stamp_text "${_file} ${_hash}\n")
endforeach()
set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/source.stamp")
set(_old_stamp "")
if(EXISTS "${_stamp}")
    file(READ "${_stamp}" _old_stamp)
endif()
if(NOT _old_stamp STREQUAL _stamp_text OR NOT EXISTS "${_work}/dll.cpp")
    file(REMOVE_RECURSE "${_work}")
    file(COPY "${DIVUVAD_UNRAR_SOURCE}/" DESTINATION "${_work}")
    foreach(_patch IN LISTS _unrar_patches)
        execute_process(COMMAND "${PATCH_EXECUTABLE}" -s -p1 -d "${_work}" -i "${_patch}"
                        RESULT_VARIABLE _result)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "${_patch} does not apply to ${DIVUVAD_UNRAR_SOURCE}")
        endif()
    endforeach()
    file(WRITE "${_stamp}" "${_stamp_text}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_unrar_patches})

# The makefile's library objects, with the Windows-only file that its
# Windows code calls.
set(_names
    rar strlist strfn pathfn smallfn global file filefn filcreat
    archive arcread unicode system crypt crc rawread encname
    resource match timefn rdwrfn consio options errhnd rarvm secpassword
    rijndael getbits sha1 sha256 blake2s hash extinfo extract volume
    list find unpack headers threadpool rs16 cmddata ui
    filestr scantree dll qopen
    isnt)
list(TRANSFORM _names PREPEND "${_work}/")
list(TRANSFORM _names APPEND ".cpp")

add_library(unrar SHARED ${_names} "${_work}/dll.def")
target_compile_definitions(unrar PRIVATE RARDLL UNRAR SILENT)
# The library's own code, built as its makefile builds it: no warnings of
# ours, its own language level, and no runtime DLLs of its own to ship.
target_compile_options(unrar PRIVATE -O2 -w)
set_target_properties(unrar PROPERTIES
    PREFIX "" OUTPUT_NAME unrar
    CXX_STANDARD 17 CXX_EXTENSIONS ON
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
target_link_options(unrar PRIVATE -static -static-libgcc -static-libstdc++)
target_link_libraries(unrar PRIVATE oleaut32 ole32 wbemuuid powrprof)

set(DIVUVAD_UNRAR_LIBRARY "${CMAKE_CURRENT_BINARY_DIR}/unrar.dll" CACHE INTERNAL "")
add_custom_target(unrar-library DEPENDS unrar)
