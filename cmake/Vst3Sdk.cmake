# The VST3 SDK subset: built once as position-independent static libraries
# that every plug-in side target links.
#   vst3sdk          interfaces, base classes, component, controller and parameters
#   vst3sdk_hosting  host-side classes for the bridge and test hosts
# The SDK is compiled without warnings and reaches our code as a system
# include folder, so -Werror never applies to it.

set(PROJECT_VST3_SDK_ROOT "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
  CACHE PATH "Root of the VST3 SDK (Debian's subset inside JUCE by default)")
if(NOT EXISTS "${PROJECT_VST3_SDK_ROOT}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "PROJECT_VST3_SDK_ROOT (${PROJECT_VST3_SDK_ROOT}) holds no VST3 SDK")
endif()

function(_vst3sdk_library name)
  list(TRANSFORM ARGN PREPEND "${PROJECT_VST3_SDK_ROOT}/")
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} SYSTEM PUBLIC "${PROJECT_VST3_SDK_ROOT}")
  # fdebug.h needs exactly one of the two.
  target_compile_definitions(${name} PUBLIC $<IF:$<CONFIG:Debug>,DEVELOPMENT=1,RELEASE=1>)
  target_compile_options(${name} PRIVATE -w)
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

_vst3sdk_library(vst3sdk
  pluginterfaces/base/funknown.cpp
  pluginterfaces/base/coreiids.cpp
  pluginterfaces/base/ustring.cpp
  pluginterfaces/base/conststringtable.cpp
  base/source/baseiids.cpp
  base/source/fobject.cpp
  base/source/fdebug.cpp
  base/source/fstring.cpp
  base/source/fbuffer.cpp
  base/source/fstreamer.cpp
  base/source/updatehandler.cpp
  base/thread/source/flock.cpp
  public.sdk/source/common/memorystream.cpp
  public.sdk/source/common/pluginview.cpp
  public.sdk/source/vst/vstinitiids.cpp
  public.sdk/source/vst/vstcomponentbase.cpp
  public.sdk/source/vst/vstcomponent.cpp
  public.sdk/source/vst/vstbus.cpp
  public.sdk/source/vst/vstparameters.cpp
  public.sdk/source/vst/vsteditcontroller.cpp
  public.sdk/source/vst/vstpresetfile.cpp
)
target_link_libraries(vst3sdk PUBLIC Threads::Threads)

_vst3sdk_library(vst3sdk_hosting
  public.sdk/source/vst/hosting/hostclasses.cpp
  public.sdk/source/vst/hosting/pluginterfacesupport.cpp
)
target_link_libraries(vst3sdk_hosting PUBLIC vst3sdk)
