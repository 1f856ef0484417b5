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

# FObject::release reads the count again once it dropped a reference that
# was not the last: another thread may have dropped the last one and freed
# the object by then. Built from a copy that returns the drop's own result.
set(_vst3sdk_fobject "${PROJECT_VST3_SDK_ROOT}/base/source/fobject.cpp")
file(READ "${_vst3sdk_fobject}" _vst3sdk_text)
string(REGEX REPLACE
  "(FObject::release \\(\\)[ \t]*\n{\n)\tif \\(FUnknownPrivate::atomicAdd \\(refCount, -1\\) == 0\\)(\n[^}]*}[ \t]*\n)\treturn refCount;"
  "\\1\tint32 remaining = FUnknownPrivate::atomicAdd (refCount, -1);\n\tif (remaining == 0)\\2\treturn remaining;"
  _vst3sdk_patched "${_vst3sdk_text}")
if(_vst3sdk_patched STREQUAL _vst3sdk_text)
  message(FATAL_ERROR "${_vst3sdk_fobject}: FObject::release is not the one this build corrects")
endif()
set(_vst3sdk_fobject_copy "${CMAKE_BINARY_DIR}/vst3sdk/fobject.cpp")
# Rewritten only when it changes, so a new configure compiles nothing again.
file(WRITE "${_vst3sdk_fobject_copy}.new" "${_vst3sdk_patched}")
file(COPY_FILE "${_vst3sdk_fobject_copy}.new" "${_vst3sdk_fobject_copy}" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_vst3sdk_fobject}")

_vst3sdk_library(vst3sdk
  pluginterfaces/base/funknown.cpp
  pluginterfaces/base/coreiids.cpp
  pluginterfaces/base/ustring.cpp
  pluginterfaces/base/conststringtable.cpp
  base/source/baseiids.cpp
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
target_sources(vst3sdk PRIVATE "${_vst3sdk_fobject_copy}")
target_link_libraries(vst3sdk PUBLIC Threads::Threads)
# On Linux the SDK's reference count adds atomically and then reads the count
# back with a plain load: when the last two references drop on two threads at
# once, both can read 0 and delete the object twice. Its standard-atomics
# branch returns the add's own result; GCC 12 offers <stdatomic.h> to C++
# from C++23 on, so this one file is built as C++23.
set_source_files_properties("${PROJECT_VST3_SDK_ROOT}/pluginterfaces/base/funknown.cpp" PROPERTIES
  COMPILE_OPTIONS "-std=c++2b"
  COMPILE_DEFINITIONS "SMTG_USE_STDATOMIC_H=1")

_vst3sdk_library(vst3sdk_hosting
  public.sdk/source/vst/hosting/hostclasses.cpp
  public.sdk/source/vst/hosting/pluginterfacesupport.cpp
)
target_link_libraries(vst3sdk_hosting PUBLIC vst3sdk)
