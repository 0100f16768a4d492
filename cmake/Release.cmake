# The release folder: the program, the UnRAR library that we build, the art
# pack archive and the music, under their build-setting names. In the build
# tree it is ${DIVUVAD_RELEASE_DIR}; `cmake --install` lays out the same
# folder together with every library and Qt plugin that the program loads
# and a desktop without Qt lacks.

set(_release_files "${DIVUVAD_RELEASE_DIR}/${UnrarLibraryFileName}")
add_custom_command(
    OUTPUT "${DIVUVAD_RELEASE_DIR}/${UnrarLibraryFileName}"
    COMMAND ${CMAKE_COMMAND} -E copy "${DIVUVAD_UNRAR_LIBRARY}" "${DIVUVAD_RELEASE_DIR}/${UnrarLibraryFileName}"
    DEPENDS "${DIVUVAD_UNRAR_LIBRARY}"
    VERBATIM)

foreach(_given IN ITEMS ARCHIVE MUSIC)
    if(DIVUVAD_${_given})
        if(_given STREQUAL "ARCHIVE")
            set(_name "${ArchiveFileName}")
        else()
            set(_name "${MusicFileName}")
        endif()
        add_custom_command(
            OUTPUT "${DIVUVAD_RELEASE_DIR}/${_name}"
            COMMAND ${CMAKE_COMMAND} -E copy "${DIVUVAD_${_given}}" "${DIVUVAD_RELEASE_DIR}/${_name}"
            DEPENDS "${DIVUVAD_${_given}}"
            VERBATIM)
        list(APPEND _release_files "${DIVUVAD_RELEASE_DIR}/${_name}")
    endif()
endforeach()

add_custom_target(release ALL DEPENDS divuvad ${_release_files})
foreach(_demo IN ITEMS demo-archive demo-music)
    if(TARGET ${_demo})
        add_dependencies(release ${_demo})
    endif()
endforeach()

# Installing lays the release out as a user unpacks it.
install(TARGETS divuvad RUNTIME_DEPENDENCY_SET divuvad_libraries RUNTIME DESTINATION .)
install(FILES "${DIVUVAD_UNRAR_LIBRARY}" DESTINATION . RENAME "${UnrarLibraryFileName}")
install(FILES "${DIVUVAD_RELEASE_DIR}/${ArchiveFileName}" "${DIVUVAD_RELEASE_DIR}/${MusicFileName}" DESTINATION .)

# What else the folder needs differs between the systems.
include(${CMAKE_CURRENT_LIST_DIR}/Release_${DIVUVAD_SYSTEM}.cmake)
