# Test helpers.
#
# corvane_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [XVFB] [XVFB_SCREEN WxHxD] [E2E]
#                   [ALONE reason] [COST seconds] [TIMEOUT seconds])
#   A GoogleTest program whose cases CTest discovers. In a sanitizer tree
#   (SANITIZE set) only programs labelled with that tree's label (asan/tsan)
#   are created; the target "sanitizer_tests" builds exactly those, and
#   "sanitizer_tests_<k>" (k = 1..TRELLION_SANITIZER_SHARDS) one shard of them,
#   whose cases carry the label "shard<k>": scripts/test.sh builds, runs and
#   (on CI) deletes one shard at a time, as all sanitizer programs together
#   outgrow a small disk. XVFB runs
#   the program (listing and tests) inside its own virtual X server
#   (scripts/xvfb-test.sh), for GUI library objects that want a display;
#   XVFB_SCREEN gives that server another screen than 1280x800x24. E2E marks
#   an end-to-end editor program: its cases drive the bundle's editor with a
#   real X pointer, each on its own virtual X server with its own home and
#   temporary folder, so they run side by side; each counts as
#   TRELLION_E2E_PROCESSORS processors, which bounds how many CTest's -j
#   runs at once. They carry the label "e2e", which scripts/test.sh runs
#   after the others, each case once. ALONE runs each case with no other
#   test beside it; the reason says what the program cannot share. COST tells CTest how long a case
#   takes, so that it starts the long ones first: it keeps no times of its
#   own for cases whose names hold a parameter's text ("  # GetParam() ="),
#   nor any on a fresh clone. TIMEOUT gives a case longer than 300 s (a
#   sanitizer tree's run of a long one).
#
# corvane_add_benchmark(<name> SOURCES ... [LIBS ...])
#   A Google Benchmark program: built with the optimised tree, never run as a test.

if(TRELLION_BUILD_TESTS)
  enable_testing()
  include(GoogleTest)
endif()

set_property(GLOBAL PROPERTY TRELLION_SANITIZER_TESTS "")
set_property(GLOBAL PROPERTY TRELLION_TEST_PROGRAMS "")
set_property(GLOBAL PROPERTY TRELLION_E2E_PROGRAMS "")
set(TRELLION_SANITIZER_SHARDS 4 CACHE STRING "Shards the sanitizer test programs are built and run in")
# An end-to-end case mostly waits for its gestures and the host's timers:
# sixteen side by side kept 3.4 cores busy and held 3.9 GB. Under a
# sanitizer a case runs several times slower and holds several times the
# memory: it counts as more of the machine.
if(SANITIZE)
  set(_e2e_processors 4)
else()
  set(_e2e_processors 1)
endif()
set(TRELLION_E2E_PROCESSORS ${_e2e_processors} CACHE STRING "Processors an end-to-end case counts as for CTest's -j")

function(corvane_add_gtest name)
  if(NOT TRELLION_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "XVFB;E2E" "XVFB_SCREEN;TIMEOUT;ALONE;COST" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(SANITIZE AND NOT TRELLION_SANITIZER_LABEL IN_LIST A_LABELS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  corvane_target_defaults(${name})
  if(TRELLION_UNITY_BUILD)
    corvane_unity_build(${name})
  endif()
  # Tests interpose allocation and locking functions; shared objects loaded at
  # run time must see the program's definitions.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(A_XVFB)
    # Test discovery reads the launcher from the emulator property (CMake
    # before 3.29) or the test launcher property (3.29 on).
    set(launcher ${PROJECT_SOURCE_DIR}/scripts/xvfb-test.sh)
    if(A_XVFB_SCREEN)
      list(APPEND launcher --screen ${A_XVFB_SCREEN})
    endif()
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "${launcher}"
      TEST_LAUNCHER "${launcher}")
    target_link_libraries(${name} PRIVATE testsupport_x11)
  endif()
  target_link_libraries(${name} PRIVATE testsupport_hooks testsupport_environment ${A_LIBS} testsupport GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  # gtest_discover_tests cannot pass a list through PROPERTIES, so the labels
  # form one text ("unit-asan-tsan"); "ctest -L asan" matches it as a regex.
  if(A_E2E)
    list(APPEND A_LABELS e2e)
  endif()
  # Programs on a virtual display of their own can be repeated as a set.
  if(A_XVFB)
    list(APPEND A_LABELS xvfb)
  endif()
  if(SANITIZE)
    # Round robin in declaration order keeps the shards alike in size.
    get_property(declared GLOBAL PROPERTY TRELLION_SANITIZER_TESTS)
    list(LENGTH declared count)
    math(EXPR shard "${count} % ${TRELLION_SANITIZER_SHARDS} + 1")
    list(APPEND A_LABELS shard${shard})
    set_property(GLOBAL APPEND PROPERTY TRELLION_SANITIZER_SHARD_${shard} ${name})
  endif()
  string(JOIN "-" labels unit ${A_LABELS})
  if(A_XVFB)
    set(extra_properties "")
  else()
    # Without a display of its own a program must not reach another test's
    # virtual server: JUCE falls back to ":0" when DISPLAY is empty, and that
    # server may stop while the program talks to it.
    set(extra_properties ENVIRONMENT "DISPLAY=:32767")
  endif()
  if(A_ALONE)
    list(APPEND extra_properties RUN_SERIAL TRUE)
  elseif(A_E2E)
    list(APPEND extra_properties PROCESSORS ${TRELLION_E2E_PROCESSORS})
  endif()
  if(A_COST)
    list(APPEND extra_properties COST ${A_COST})
  endif()
  # Listing the cases starts a virtual display for some programs: on a
  # loaded machine that takes longer than the default five seconds.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${labels}" TIMEOUT ${A_TIMEOUT} ${extra_properties})
  if(SANITIZE)
    set_property(GLOBAL APPEND PROPERTY TRELLION_SANITIZER_TESTS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY TRELLION_TEST_PROGRAMS ${name})
  if(A_E2E)
    set_property(GLOBAL APPEND PROPERTY TRELLION_E2E_PROGRAMS ${name})
  endif()
endfunction()

function(corvane_add_benchmark name)
  if(NOT TRELLION_BUILD_BENCHMARKS OR SANITIZE)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  corvane_target_defaults(${name})
  target_compile_options(${name} PRIVATE -O3)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Writes the files of the programs, one a line, to <file> (for test.sh).
function(corvane_write_program_list file)
  set(files "")
  foreach(program IN LISTS ARGN)
    string(APPEND files "$<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${files}")
endfunction()

# Called once at the end of the top-level CMakeLists: the lists of test
# programs and, in a sanitizer tree, its shard targets.
function(corvane_finish_test_targets)
  # The tree's test programs, which test.sh deletes once their cases passed,
  # and those of them the end-to-end cases run, which it keeps until then.
  get_property(programs GLOBAL PROPERTY TRELLION_TEST_PROGRAMS)
  corvane_write_program_list(${CMAKE_BINARY_DIR}/test-programs.txt ${programs})
  get_property(programs GLOBAL PROPERTY TRELLION_E2E_PROGRAMS)
  corvane_write_program_list(${CMAKE_BINARY_DIR}/e2e-programs.txt ${programs})
  if(SANITIZE)
    get_property(tests GLOBAL PROPERTY TRELLION_SANITIZER_TESTS)
    add_custom_target(sanitizer_tests)
    if(tests)
      add_dependencies(sanitizer_tests ${tests})
    endif()
    # Each shard's target and the list of its programs, which test.sh deletes
    # once their cases passed.
    foreach(shard RANGE 1 ${TRELLION_SANITIZER_SHARDS})
      get_property(members GLOBAL PROPERTY TRELLION_SANITIZER_SHARD_${shard})
      add_custom_target(sanitizer_tests_${shard})
      if(members)
        add_dependencies(sanitizer_tests_${shard} ${members})
      endif()
      corvane_write_program_list(${CMAKE_BINARY_DIR}/sanitizer-shards/${shard}.txt ${members})
    endforeach()
  endif()
endfunction()
