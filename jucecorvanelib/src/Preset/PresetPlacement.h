#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData;

/** Registers one placed preset in the preset database. */
using RegisterPresetHook = std::function<void(const PresetData& record, const std::string& presetPath)>;

struct PlacementOptions
{
    /** "" for GetPresetsFolder(). */
    std::string presetsRoot;
    /** Where Import staged the presets; "" for GetImportStagingFolder(). */
    std::string stagingFolder;
    /** Places into the "Factory" tree instead of "User". */
    bool soundDesignMode = false;
    /** Empty: the presets are placed and not registered. */
    RegisterPresetHook registerPreset;
};

/** The placement step of adding imported presets to the library: moves
    (`move` true, as the imports pass) or copies each record's staged preset
    file, and its ".png" image when one was staged, to
    <presets root>/<instrument full name>/("Factory" or "User")/<bank>/<name>,
    replacing an existing preset at once (no moment without a file), then
    hands it to the registration hook. The staging folder is removed at the
    end. True when every record was placed; each failure is logged. */
bool AddPresetsToDataBase(const std::vector<PresetData>& records, bool move, const PlacementOptions& options = {});

} // namespace Corvane::JuceCorvaneLib
