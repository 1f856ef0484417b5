#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <string>

namespace Corvane::WrapperLib
{

/** The preset to open with: the user's default preset file when it exists
    (absolute path), else the first item of the product's featured list
    ("<presetsRoot>/<product>/<featuredFileName>") for the bank, else, when
    the list exists but no item matches, the first visible file of the
    factory bank folder; both relative to the presets root. "" when nothing
    is found. An item without "path" throws the XML reader's CException. */
std::string FindDefaultPresetPath(const std::string& product, const std::string& presetsRoot,
                                  const std::string& featuredFileName, const std::string& bank);

/** Reads a preset file (a relative path is tried below the presets root
    when it cannot be opened as it is) into the record and runs its
    compatibility updates. False, logged, for an empty path, a missing file
    or a malformed archive; the record is then unchanged. */
bool LoadDefaultPresetFile(const std::string& path, const std::string& presetsRoot,
                           JuceCorvaneLib::PresetData& record);

} // namespace Corvane::WrapperLib
