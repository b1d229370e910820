# Debian's JUCE leaves out its bundled image and compression libraries, so JUCE is built
# against the system's copies instead. The plug-in reads no audio files: FLAC and Vorbis stay off.
find_package (PNG REQUIRED)
find_package (JPEG REQUIRED)
find_package (ZLIB REQUIRED)

add_library (morvelta_system_libraries INTERFACE)
target_compile_definitions (morvelta_system_libraries INTERFACE
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)
target_link_libraries (morvelta_system_libraries INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
