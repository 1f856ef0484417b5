# JUCE from Debian's juce-modules-source. The module targets compile their
# sources into every consumer, so the modules are built once into one
# position-independent static library with hidden symbols. Every module the
# project needs joins this one library, so that each binary holds a single
# copy of JUCE (and of its message manager).

find_package(JUCE 7.0.5 CONFIG REQUIRED)

# One static library of JUCE modules: position independent, hidden symbols,
# its include folders and definitions passed on to consumers.
# CURL: URL streams over http(s) through the system's libcurl; off otherwise.
function(corvane_juce_static_library name)
  cmake_parse_arguments(A "CURL" "" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  target_link_libraries(${name} PRIVATE ${A_MODULES} PRIVATE juce::juce_recommended_config_flags)
  # A dependency's sources: the system's curl marks calls JUCE 7.0.5 still
  # makes as deprecated, which is not ours to mend.
  target_compile_options(${name} PRIVATE -Wno-deprecated-declarations)
  if(A_CURL)
    set(use_curl 1)
    target_link_libraries(${name} INTERFACE juce::pkgconfig_JUCE_CURL_LINUX_DEPS)
  else()
    set(use_curl 0)
  endif()
  target_compile_definitions(${name} PUBLIC
    JUCE_USE_CURL=${use_curl} JUCE_WEB_BROWSER=0 JUCE_STANDALONE_APPLICATION=0 JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1 ${A_DEFINITIONS})
  # juce_graphics reads PNG and JPEG through the system's libraries.
  target_link_libraries(${name} INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  # Consumers see the modules' include folders and definitions, not their sources.
  target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# juce_audio_devices drives the MIDI outputs of hardware controllers (ALSA
# sequencer on Linux). juce_audio_formats decodes the MP3 preset previews,
# which stream from files or http(s) addresses (curl); no other format is
# needed, so FLAC and Ogg stay out.
corvane_juce_static_library(corvane_juce CURL MODULES juce::juce_events juce::juce_gui_basics juce::juce_opengl
  juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_formats
  DEFINITIONS JUCE_USE_MP3AUDIOFORMAT=1 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

# JUCE's own VST3 hosting, for the offline render tool and its tests only.
# A binary links either this or the project's VST3 SDK library, never both.
function(corvane_juce_host_library)
  if(TARGET corvane_juce_host)
    return()
  endif()
  corvane_juce_static_library(corvane_juce_host
    MODULES juce::juce_events juce::juce_audio_basics juce::juce_audio_processors
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=0 JUCE_PLUGINHOST_LADSPA=0 JUCE_PLUGINHOST_LV2=0)
endfunction()
