# Every external package comes from Debian (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_path(RAPIDXML_INCLUDE_DIR rapidxml/rapidxml.hpp REQUIRED) # header-only

if(TRELLION_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TRELLION_BUILD_BENCHMARKS AND NOT SANITIZE)
  find_package(benchmark REQUIRED)
endif()
