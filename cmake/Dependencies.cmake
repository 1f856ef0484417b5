# Every external package comes from Debian (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_path(RAPIDXML_INCLUDE_DIR rapidxml/rapidxml.hpp REQUIRED) # header-only
# POCO and OpenSSL: the zip tool and the preset signature check (never the engine).
find_package(Poco REQUIRED COMPONENTS Foundation Zip Crypto)
find_package(OpenSSL REQUIRED)

if(TRELLION_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TRELLION_BUILD_BENCHMARKS AND NOT SANITIZE)
  find_package(benchmark REQUIRED)
endif()
