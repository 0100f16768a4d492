# The Windows release folder: the program with every DLL it loads that a
# Windows 10 or 11 desktop lacks (Qt's, libmpg123's, libjpeg's, SDL2's and
# MinGW's C++ runtime), and the Qt plugins in folders beside it, where Qt finds them
# without a qt.conf.

add_dependencies(release unrar-library)

# The window, the icon's format, and the native look of the boxes.
set(_plugins QWindowsIntegrationPlugin:platforms QICOPlugin:imageformats QWindowsVistaStylePlugin:styles)
foreach(_entry IN LISTS _plugins)
    string(REPLACE ":" ";" _entry "${_entry}")
    list(GET _entry 0 _plugin)
    list(GET _entry 1 _folder)
    if(NOT TARGET Qt6::${_plugin})
        message(FATAL_ERROR "The Windows Qt has no ${_plugin}: rebuild it with tools/windows/build-deps.sh")
    endif()
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${_plugin} LIBRARY DESTINATION ${_folder} RUNTIME DESTINATION ${_folder})
endforeach()

# The DLLs that ship, by name: CMake's own dependency search compares
# Windows names in lower case, which finds nothing on a Linux disk. The
# Windows test reads every import of the folder's programs and plugins and
# checks that each is either here or the system's own.
set(_qt_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(_dlls)
foreach(_module IN ITEMS Core Gui Widgets)
    list(APPEND _dlls "${_qt_bin}/Qt6${_module}.dll")
endforeach()
list(APPEND _dlls "${_qt_bin}/libmpg123-0.dll" "${_qt_bin}/libjpeg-62.dll" "${_qt_bin}/SDL2.dll")
# MinGW's C++ runtime, where the compiler keeps it.
foreach(_runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_runtime}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND _dlls "${_path}")
endforeach()
foreach(_dll IN LISTS _dlls)
    if(NOT EXISTS "${_dll}")
        message(FATAL_ERROR "${_dll} is missing: rebuild the Windows dependencies with tools/windows/build-deps.sh")
    endif()
endforeach()
install(FILES ${_dlls} DESTINATION .)
