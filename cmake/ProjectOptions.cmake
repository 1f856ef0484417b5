# Compiler settings shared by every target of the project.

if(SANITIZE)
  string(REPLACE "," ";" _sanitizers "${SANITIZE}")
  foreach(s IN LISTS _sanitizers)
    if(NOT s MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "SANITIZE: unknown sanitizer '${s}'")
    endif()
  endforeach()
  add_compile_options(-fsanitize=${SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SANITIZE})
  if(SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  # -O1 halves the sanitizer trees' compile time (a test source with the
  # address and undefined-behaviour checks takes 100 s at -O2, 50 s at -O1)
  # and keeps reports exact; those trees exist to check, not to be fast.
  # GCC's maybe-uninitialized analysis depends on inlining and misfires at
  # -O1 with the sanitizers' checks (in rapidxml's nodes, for one); the
  # optimised tree keeps it as an error.
  add_compile_options(-Wno-maybe-uninitialized)
  foreach(_flags CMAKE_C_FLAGS_RELWITHDEBINFO CMAKE_CXX_FLAGS_RELWITHDEBINFO
                 CMAKE_C_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELEASE)
    string(REGEX REPLACE "(^| )-O[23]( |$)" "\\1-O1\\2" ${_flags} "${${_flags}}")
  endforeach()
  # The label a test carries to be built and run in this tree ("asan" or "tsan").
  if(SANITIZE MATCHES "thread")
    set(TRELLION_SANITIZER_LABEL tsan)
  else()
    set(TRELLION_SANITIZER_LABEL asan)
  endif()
endif()

# Each link of a test program with debug information (and more so with a
# sanitizer) takes one to four GB; a machine building with one job per core
# must not run them all at once. Ninja honours the pool.
cmake_host_system_information(RESULT _total_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _link_jobs "${_total_mb} / 4096")
if(_link_jobs LESS 1)
  set(_link_jobs 1)
endif()
set(TRELLION_LINK_JOBS ${_link_jobs} CACHE STRING "Link jobs run at the same time")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS trellion_link=${TRELLION_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK trellion_link)

# Warnings as errors, position-independent code and hidden symbols for the
# project's own targets. Dependencies never get -Werror.
function(corvane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A source parses the toolkit's, GoogleTest's and the project's headers again:
# most of a test program's or a toolkit library's compile time. Unity sources
# (up to eight a unit) parse them once a unit.
option(TRELLION_UNITY_BUILD "Compile the test programs and the libraries that include the toolkit as unity sources" ON)

# Call once a target has all its sources.
function(corvane_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  # Included into a unity source, a type in an anonymous namespace looks to
  # GCC as if it came from a header.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  # Xlib's macros (None, Bool, Window...) must not reach the sources after one
  # that includes it, and the toolkit's X headers come only with its own
  # define before its first include.
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE ${source})
      set(path ${source})
    else()
      set(path ${dir}/${source})
    endif()
    if(path MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS ${path})
      file(STRINGS ${path} xlib REGEX "#include <X11/|XWindowContainer\\.h|JUCE_GUI_BASICS_INCLUDE_XHEADERS")
      if(xlib)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# Line tables are enough for backtraces, sanitizer reports and profiles; full
# debug information made each test program several hundred MB to link and an
# optimised tree over 20 GB.
foreach(_lang C CXX)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${_lang}_FLAGS_RELWITHDEBINFO
         "${CMAKE_${_lang}_FLAGS_RELWITHDEBINFO}")
endforeach()
# mold links the large test programs (most of a test run's build) several
# times faster than GNU ld; ld stays the fallback.
find_program(TRELLION_MOLD mold)
if(TRELLION_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
# Compressed at link time only, so compiled objects (and the compiler cache)
# stay the same; test programs shrink to about a third.
add_link_options(-Wl,--compress-debug-sections=zlib)
# Static libraries as thin archives: they name the tree's objects rather than
# copy them, which otherwise weighed nearly as much again as the objects. No
# archive leaves its tree, and the objects stay until the tree goes.
foreach(_lang C CXX)
  set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
