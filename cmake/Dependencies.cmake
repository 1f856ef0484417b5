# Every external package comes from Debian (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_path(RAPIDXML_INCLUDE_DIR rapidxml/rapidxml.hpp REQUIRED) # header-only
find_package(utf8cpp CONFIG REQUIRED) # header-only, target utf8cpp
# Highway: the engine's vector kernels. Only its headers are used: the engine
# picks the instruction set itself, so the module needs no Highway library
# at run time.
find_path(HWY_INCLUDE_DIR hwy/highway.h REQUIRED)
# POCO and OpenSSL: the zip tool and the preset signature check (never the engine).
find_package(Poco REQUIRED COMPONENTS Foundation Zip Crypto Net)
find_package(OpenSSL REQUIRED)
# SQLite 3 holds the preset database (linked, never loaded at run time).
find_package(SQLite3 REQUIRED)
# Boost.Serialization writes and reads the preset archives.
if(NOT TARGET Boost::serialization)
  find_package(Boost 1.74 REQUIRED COMPONENTS serialization)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_package(nlohmann_json 3.11 REQUIRED)
endif()

if(TRELLION_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TRELLION_BUILD_BENCHMARKS AND NOT SANITIZE)
  find_package(benchmark REQUIRED)
endif()
# libsndfile writes the offline render tool's WAV files.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Hunspell checks the spelling of preset comments; the bundle ships
# Debian's en_US dictionary (hunspell-en-us) in its "dictionary/" folder.
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
find_path(TRELLION_HUNSPELL_DICTIONARY_DIR en_US.aff en_US.dic
  PATHS /usr/share/hunspell NO_DEFAULT_PATH REQUIRED)

# The product's "fonts/" folder: free fonts of Debian's fonts-dejavu-core
# shipped under the file names the GUI asks for, one
# "<product file name>=<font file>" entry each. Tests load a copy of
# TRELLION_TEST_FONT under a name no installed font has.
find_path(TRELLION_DEJAVU_FONT_DIR DejaVuSans.ttf DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
set(TRELLION_PRODUCT_FONTS
  "fontawesome-webfont.ttf=${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans.ttf"
  "Corvane.ttf=${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans-Bold.ttf"
  "Inter-Regular.ttf=${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans.ttf")
# The same table as one text with "|" between entries, for tests that lay a
# product tree out themselves.
list(JOIN TRELLION_PRODUCT_FONTS "|" TRELLION_PRODUCT_FONTS_TEXT)
set(TRELLION_TEST_FONT ${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans.ttf)
