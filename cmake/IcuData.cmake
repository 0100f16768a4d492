# The ICU data that a release ships in place of the system's 30 MB one. Qt
# loads ICU's libraries, but nothing this program does asks ICU for data: on
# Linux Qt converts names with its own UTF-8 code and cases, breaks and lays
# out text with its own tables. So the release carries a data library of the
# same name that holds an empty package, made here with Debian's ICU tools;
# should anything ask, ICU answers that it lacks the item, as it does for any
# item a data file leaves out. The tests run the text, title, window, error
# box and extraction suites against this library (the `icu-cut:` tests).
find_program(ICUPKG_EXECUTABLE icupkg PATHS /usr/sbin REQUIRED DOC "ICU's package tool (icu-devtools)")
find_program(GENCCODE_EXECUTABLE genccode REQUIRED DOC "ICU's data-to-code tool (icu-devtools)")

# The data library's name carries the ICU version that Qt links: its
# libicuuc looks for libicudata.so.N and the symbol icudtN_dat in it.
file(GLOB _icu_data_libraries "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libicudata.so.*")
set(DIVUVAD_ICU_MAJOR "")
foreach(_library IN LISTS _icu_data_libraries)
    get_filename_component(_name "${_library}" NAME)
    if(_name MATCHES "^libicudata\\.so\\.([0-9]+)$")
        set(DIVUVAD_ICU_MAJOR "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT DIVUVAD_ICU_MAJOR)
    message(FATAL_ERROR "No libicudata.so.N under /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}: Qt's ICU is missing")
endif()

set(DIVUVAD_ICU_DATA_DIR "${CMAKE_BINARY_DIR}/icudata-cut")
set(DIVUVAD_ICU_DATA_LIBRARY "${DIVUVAD_ICU_DATA_DIR}/libicudata.so.${DIVUVAD_ICU_MAJOR}")
add_custom_command(
    OUTPUT "${DIVUVAD_ICU_DATA_LIBRARY}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${DIVUVAD_ICU_DATA_DIR}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${DIVUVAD_ICU_DATA_DIR}/icudt${DIVUVAD_ICU_MAJOR}l.dat"
    # "new" is icupkg's name for a package with nothing in it.
    COMMAND "${ICUPKG_EXECUTABLE}" -tl new "${DIVUVAD_ICU_DATA_DIR}/icudt${DIVUVAD_ICU_MAJOR}l.dat"
    COMMAND "${GENCCODE_EXECUTABLE}" -a gcc -e "icudt${DIVUVAD_ICU_MAJOR}" -d "${DIVUVAD_ICU_DATA_DIR}"
            "${DIVUVAD_ICU_DATA_DIR}/icudt${DIVUVAD_ICU_MAJOR}l.dat"
    COMMAND "${CMAKE_CXX_COMPILER}" -shared -nostdlib -x assembler-with-cpp
            "-Wl,-soname,libicudata.so.${DIVUVAD_ICU_MAJOR}" -o "${DIVUVAD_ICU_DATA_LIBRARY}"
            "${DIVUVAD_ICU_DATA_DIR}/icudt${DIVUVAD_ICU_MAJOR}l_dat.S"
    COMMENT "Making the release's ICU data library"
    VERBATIM)
add_custom_target(icu-data ALL DEPENDS "${DIVUVAD_ICU_DATA_LIBRARY}")
install(FILES "${DIVUVAD_ICU_DATA_LIBRARY}" DESTINATION lib)
# The packer builds the release target, then installs.
add_dependencies(release icu-data)
