# The Linux release folder: what the program loads that a desktop without
# Qt lacks.

# Installed, the program finds the libraries it ships in lib/ beside it. An
# old-style RPATH also serves the libraries that the Qt plugins load.
set_target_properties(divuvad PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
target_link_options(divuvad PRIVATE "LINKER:--disable-new-dtags")

# What we build goes out without its symbols, which only a debugger reads.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/divuvad\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${UnrarLibraryFileName}\" COMMAND_ERROR_IS_FATAL ANY)")

# The Qt plugins the program loads: the X platform, the icon's format, and
# the keyboard's compose table. Qt finds them through qt.conf. Debian's Qt
# does not list its plugins in its package, so each is looked up by name.
foreach(_plugin IN ITEMS QXcbIntegrationPlugin QICOPlugin QComposePlatformInputContextPlugin)
    find_package(Qt6${_plugin} CONFIG REQUIRED PATHS "${Qt6Gui_DIR}" NO_DEFAULT_PATH)
endforeach()
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QXcbIntegrationPlugin RUNTIME_DEPENDENCY_SET divuvad_libraries
        LIBRARY DESTINATION plugins/platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QICOPlugin RUNTIME_DEPENDENCY_SET divuvad_libraries
        LIBRARY DESTINATION plugins/imageformats)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QComposePlatformInputContextPlugin RUNTIME_DEPENDENCY_SET divuvad_libraries
        LIBRARY DESTINATION plugins/platforminputcontexts)
# Qt's Wayland platform, for a Wayland session without an X server, with the
# shell integration that gives it windows and the decoration of its message
# boxes. Qt 6.4 draws a decoration, the title bar that shows a box's caption,
# only where a client buffer integration is loaded and allows one: without
# the EGL integration the boxes have no title bar, though the decoration
# plugin is there. Debian ships these plugins without CMake packages
# (qt6-wayland), so they are found as files beside the X platform.
get_target_property(_xcb_plugin Qt6::QXcbIntegrationPlugin IMPORTED_LOCATION_RELWITHDEBINFO)
if(NOT _xcb_plugin)
    get_target_property(_xcb_plugin Qt6::QXcbIntegrationPlugin LOCATION)
endif()
get_filename_component(_qt_plugins "${_xcb_plugin}" DIRECTORY)
get_filename_component(_qt_plugins "${_qt_plugins}" DIRECTORY)
foreach(_wayland IN ITEMS platforms/libqwayland-generic.so wayland-shell-integration/libxdg-shell.so
                          wayland-decoration-client/libbradient.so
                          wayland-graphics-integration-client/libqt-plugin-wayland-egl.so)
    if(NOT EXISTS "${_qt_plugins}/${_wayland}")
        message(FATAL_ERROR "Qt's Wayland plugin ${_qt_plugins}/${_wayland} is missing: run tools/setup.sh")
    endif()
    get_filename_component(_folder "${_wayland}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "divuvad_qt_${_wayland}" _target)
    add_library(${_target} MODULE IMPORTED)
    set_target_properties(${_target} PROPERTIES IMPORTED_LOCATION "${_qt_plugins}/${_wayland}")
    install(IMPORTED_RUNTIME_ARTIFACTS ${_target} RUNTIME_DEPENDENCY_SET divuvad_libraries
            LIBRARY DESTINATION plugins/${_folder})
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\nLibraries = lib\n")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/qt.conf" DESTINATION .)

# Everything those load, but for the base of every desktop, which stays the
# system's own (the README says why for each): the C library and its loader,
# the C++ runtime, the X and xcb libraries, fontconfig and freetype, and the
# sound server's client library.
install(RUNTIME_DEPENDENCY_SET divuvad_libraries
    DESTINATION lib
    PRE_EXCLUDE_REGEXES
        "^ld-linux" "^linux-vdso" "^lib(c|m|dl|pthread|rt|resolv|util)\\.so"
        "^libstdc\\+\\+\\.so" "^libgcc_s\\.so"
        "^libX11" "^libXau\\.so" "^libXdmcp\\.so" "^libXext\\.so" "^libXrender\\.so"
        "^libxcb\\.so" "^libxcb-(xkb|randr|shm|sync|xfixes|render|shape|xinerama|xinput|glx|present|dri2|dri3)\\.so"
        "^libfontconfig\\.so" "^libfreetype\\.so"
        "^libpulse"
        # Loaded from the system by the sound server's client, never from
        # here; ICU's data is the one of IcuData.cmake.
        "^libdbus-1\\.so" "^libicudata\\.so"
    POST_EXCLUDE_REGEXES "^/lib/ld-linux" "^/lib64/ld-linux")

include(${CMAKE_CURRENT_LIST_DIR}/IcuData.cmake)
