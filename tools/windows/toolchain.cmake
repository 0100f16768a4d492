# The program's cross build for 64-bit Windows: the Qt, libmpg123 and
# libjpeg-turbo that tools/windows/build-deps.sh keeps in its cache, through
# Qt's own toolchain file, which chains tools/windows/mingw-w64.cmake. The
# cache is built first where it is missing.
if(NOT DEFINED ENV{DIVUVAD_WINDOWS_PREFIX})
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/build-deps.sh" --prefix
                    OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0 OR NOT EXISTS "${_prefix}/lib/cmake/Qt6/qt.toolchain.cmake")
        message(FATAL_ERROR "The Windows dependencies could not be built: see tools/windows/build-deps.sh")
    endif()
    set(ENV{DIVUVAD_WINDOWS_PREFIX} "${_prefix}")
endif()
set(DIVUVAD_WINDOWS_PREFIX "$ENV{DIVUVAD_WINDOWS_PREFIX}")

include("${DIVUVAD_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "${DIVUVAD_WINDOWS_PREFIX}")

# pkg-config finds libmpg123's Windows build alone.
set(ENV{PKG_CONFIG_LIBDIR} "${DIVUVAD_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The DLLs that a release ships are read from the program's PE imports.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "x86_64-w64-mingw32-objdump")
