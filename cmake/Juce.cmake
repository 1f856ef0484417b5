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
