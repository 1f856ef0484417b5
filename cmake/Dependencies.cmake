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
# KISS FFT (single precision) analyses the spectrum display's frames.
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
# Hunspell checks the spelling of preset comments; the bundle ships
# Debian's en_US dictionary (hunspell-en-us) in its "dictionary/" folder.
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
find_path(TRELLION_HUNSPELL_DICTIONARY_DIR en_US.aff en_US.dic
  PATHS /usr/share/hunspell NO_DEFAULT_PATH REQUIRED)

# The product's "fonts/" folder: free fonts of Debian's packages shipped
# under the file names the GUI asks for, one "<product file name>=<font file>"
# entry each: fonts-font-awesome's icon font, fonts-inter's regular face (an
# OpenType file under the GUI's name; the toolkit reads either kind) and
# fonts-dejavu-core. Tests load a copy of TRELLION_TEST_FONT under a name no
# installed font has.
find_path(TRELLION_DEJAVU_FONT_DIR DejaVuSans.ttf DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(TRELLION_AWESOME_FONT fontawesome-webfont.ttf
  PATHS /usr/share/fonts/truetype/font-awesome NO_DEFAULT_PATH REQUIRED)
find_file(TRELLION_INTER_FONT Inter-Regular.otf
  PATHS /usr/share/fonts/opentype/inter NO_DEFAULT_PATH REQUIRED)
# The icon font "Corvane.ttf" is the project's: FontForge builds it from the
# SVG icons of resources/icons/ (listed in icons.txt) when CMake configures,
# so every tree and test finds it, and again whenever an icon changes.
find_program(TRELLION_FONTFORGE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TRELLION_ICON_FONT ${CMAKE_BINARY_DIR}/generated/fonts/Corvane.ttf)
file(GLOB _icon_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/*)
# An edited icon re-runs the configure step (the glob alone only notices
# icons added or removed), which rebuilds the font when a hash differs.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/build-icon-font.py
             ${_icon_sources})
set(_icon_stamp_text "")
foreach(_icon IN LISTS _icon_sources)
  file(SHA1 ${_icon} _hash)
  string(APPEND _icon_stamp_text "${_icon} ${_hash}\n")
endforeach()
file(SHA1 ${PROJECT_SOURCE_DIR}/scripts/build-icon-font.py _hash)
string(APPEND _icon_stamp_text "script ${_hash}\n")
set(_icon_stamp ${CMAKE_BINARY_DIR}/generated/fonts/Corvane.ttf.sources)
set(_old_icon_stamp "")
if(EXISTS ${_icon_stamp})
  file(READ ${_icon_stamp} _old_icon_stamp)
endif()
if(NOT EXISTS ${TRELLION_ICON_FONT} OR NOT _old_icon_stamp STREQUAL _icon_stamp_text)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/fonts)
  execute_process(
    COMMAND ${TRELLION_FONTFORGE_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/build-icon-font.py
            ${PROJECT_SOURCE_DIR}/resources/icons/icons.txt ${TRELLION_ICON_FONT}
    RESULT_VARIABLE _icon_result OUTPUT_QUIET ERROR_VARIABLE _icon_error)
  if(NOT _icon_result EQUAL 0)
    message(FATAL_ERROR "The icon font could not be built (python3-fontforge, scripts/setup.sh): ${_icon_error}")
  endif()
  file(WRITE ${_icon_stamp} "${_icon_stamp_text}")
endif()
set(TRELLION_PRODUCT_FONTS
  "fontawesome-webfont.ttf=${TRELLION_AWESOME_FONT}"
  "Corvane.ttf=${TRELLION_ICON_FONT}"
  "Inter-Regular.ttf=${TRELLION_INTER_FONT}"
  "DejaVuSans.ttf=${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans.ttf"
  "DejaVuSans-Bold.ttf=${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans-Bold.ttf")
# The same table as one text with "|" between entries, for tests that lay a
# product tree out themselves.
list(JOIN TRELLION_PRODUCT_FONTS "|" TRELLION_PRODUCT_FONTS_TEXT)
set(TRELLION_TEST_FONT ${TRELLION_DEJAVU_FONT_DIR}/DejaVuSans.ttf)
