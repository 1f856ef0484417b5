# JUCE from Debian's juce-modules-source. The module targets compile their
# sources into every consumer, so the modules are built once into one
# position-independent static library with hidden symbols. Every module the
# project needs joins this one library, so that each binary holds a single
# copy of JUCE (and of its message manager).

find_package(JUCE 7.0.5 CONFIG REQUIRED)

add_library(corvane_juce STATIC)
target_link_libraries(corvane_juce
  PRIVATE juce::juce_events juce::juce_gui_basics
  PRIVATE juce::juce_recommended_config_flags)
target_compile_definitions(corvane_juce PUBLIC
  JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0 JUCE_STANDALONE_APPLICATION=0 JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_MODAL_LOOPS_PERMITTED=1)
# juce_graphics reads PNG and JPEG through the system's libraries.
target_link_libraries(corvane_juce INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
# Consumers see the modules' include folders and definitions, not their sources.
target_include_directories(corvane_juce SYSTEM INTERFACE $<TARGET_PROPERTY:corvane_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(corvane_juce INTERFACE $<TARGET_PROPERTY:corvane_juce,COMPILE_DEFINITIONS>)
set_target_properties(corvane_juce PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

# JUCE's own VST3 hosting, for the offline render tool and its tests only.
# A binary links either this or the project's VST3 SDK library, never both.
function(corvane_juce_host_library)
  if(TARGET corvane_juce_host)
    return()
  endif()
  add_library(corvane_juce_host STATIC)
  target_link_libraries(corvane_juce_host
    PRIVATE juce::juce_events juce::juce_audio_basics juce::juce_audio_processors
    PRIVATE juce::juce_recommended_config_flags)
  target_compile_definitions(corvane_juce_host PUBLIC
    JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0 JUCE_STANDALONE_APPLICATION=0 JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=0 JUCE_PLUGINHOST_LADSPA=0 JUCE_PLUGINHOST_LV2=0
    JUCE_MODAL_LOOPS_PERMITTED=1)
  target_link_libraries(corvane_juce_host INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  target_include_directories(corvane_juce_host SYSTEM INTERFACE $<TARGET_PROPERTY:corvane_juce_host,INCLUDE_DIRECTORIES>)
  target_compile_definitions(corvane_juce_host INTERFACE $<TARGET_PROPERTY:corvane_juce_host,COMPILE_DEFINITIONS>)
  set_target_properties(corvane_juce_host PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
