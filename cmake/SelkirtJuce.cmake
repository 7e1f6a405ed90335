# JUCE is compiled once, into selkirt_juce, which every project target links.
# Its include paths and configuration travel with it, so no target compiles a JUCE module again.

find_package (JUCE 7.0.5 CONFIG REQUIRED)
find_package (PkgConfig REQUIRED)

pkg_check_modules (SELKIRT_JUCE_SYSTEM REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib freetype2 fontconfig
    alsa jack libcurl x11 xext xrandr xinerama xcursor gl)

add_library (selkirt_juce STATIC)
add_library (selkirt::juce ALIAS selkirt_juce)

target_link_libraries (selkirt_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
        juce::juce_cryptography
        juce::juce_dsp
        juce::juce_opengl
        juce::juce_osc
    PUBLIC
        PkgConfig::SELKIRT_JUCE_SYSTEM
        juce::juce_recommended_config_flags
        Threads::Threads
        ${CMAKE_DL_LIBS})

find_package (Threads REQUIRED)

target_compile_definitions (selkirt_juce
    PUBLIC
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_JACK=1
        JUCE_ALSA=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=1
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STANDALONE_APPLICATION=1
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

# The JACK client is named after the product, so patchbays show "Selkirt" with its ports "out_1", "out_2", ...
target_compile_definitions (selkirt_juce PRIVATE JUCE_JACK_CLIENT_NAME="Selkirt")

# Hand the module include paths on to everything that links JUCE, as system headers.
set (_juce_includes "$<TARGET_PROPERTY:selkirt_juce,INCLUDE_DIRECTORIES>")
target_include_directories (selkirt_juce SYSTEM INTERFACE "${_juce_includes}")
set (_juce_defs "$<TARGET_PROPERTY:selkirt_juce,COMPILE_DEFINITIONS>")
target_compile_definitions (selkirt_juce INTERFACE "${_juce_defs}")

# The library hosts VST3 plug-ins (the plug-in's test host loads the bundle through it, and the plug-in's VST3
# wrapper takes the SDK's sources from it). Only JUCE's own sources and the targets that host or wrap VST3 see
# the switch on; everything else keeps the interface's 0, which declares the same classes but the VST3 format.
target_compile_options (selkirt_juce PRIVATE -UJUCE_PLUGINHOST_VST3 -DJUCE_PLUGINHOST_VST3=1)

# JUCE's own sources are not ours to warn about.
target_compile_options (selkirt_juce PRIVATE -w)

# JUCE's undefined-behaviour reports may be recovered from, so that the suppressions in tests/ubsan.supp
# apply to them (a check that may not recover ends the process before they are read); any report they do
# not name still stops the test program (halt_on_error in scripts/test-environment).
if (SELKIRT_SANITIZE MATCHES "undefined")
    target_compile_options (selkirt_juce PRIVATE -fsanitize-recover=undefined)
endif()
