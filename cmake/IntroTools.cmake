# The two tools of the build machine that make the built-in intro's pictures:
# divuvad-dropmetadata, which drops the background's metadata, and
# divuvad-iconsizes, which scales the icon into the sizes a desktop asks
# for. Each takes the intro's sources alone, with Qt of the build machine,
# so that a native build makes them as tools of its own and a cross build
# makes them in a small native build of tools/host (cmake/Intro.cmake).
function(divuvad_intro_tools source_dir)
    add_executable(divuvad-dropmetadata "${source_dir}/tools/dropmetadata/main.cpp"
        "${source_dir}/intro/JpegSegments.cpp" "${source_dir}/intro/JpegSegments.h")
    target_include_directories(divuvad-dropmetadata PRIVATE "${source_dir}/intro")
    target_link_libraries(divuvad-dropmetadata PRIVATE Qt6::Core)

    add_executable(divuvad-iconsizes "${source_dir}/tools/iconsizes/main.cpp"
        "${source_dir}/intro/IconSizes.cpp" "${source_dir}/intro/IconSizes.h")
    target_include_directories(divuvad-iconsizes PRIVATE "${source_dir}/intro")
    target_link_libraries(divuvad-iconsizes PRIVATE Qt6::Gui)
endfunction()
