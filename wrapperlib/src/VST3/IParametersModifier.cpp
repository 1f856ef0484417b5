/*
 * Prepares what every instance needs before presets load: construction fills a gap in the shared
 * descriptor registry, and a later call resolves a bank name to a preset path and loads it into
 * mDefaultPreset.
 */
#include "wrapperlib/src/VST3/IParametersModifier.h"

#include "basictools/log/CLog.h"
#include "basictools/singleton/CSingleton.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/DefaultPresetFinder.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::int32_t kDefaultInstrumentId = 2;

/** No rules exist for any device yet: presets travel unchanged. */
class KeepingPresetConverter : public IPresetConverter
{
public:
    bool Convert(PresetConversionContext& /*context*/) override { return true; }
};
} // namespace

IParametersModifier::IParametersModifier()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // Instances share the registry, so a later one finds the set present and keeps it instead of
    // creating it again.
    if (!registry.HasInstrument(kDefaultInstrumentId))
        registry.CreateInstrumentDesc(kDefaultInstrumentId);
}

bool IParametersModifier::InitDefaultPreset(const std::string& bank)
{
    const std::string presetsRoot = JuceCorvaneLib::GetPresetsFolder();
    // Without a presets root (said once, as a warning) the built-in settings stay.
    if (presetsRoot.empty())
        return false;
    const std::string path =
        FindDefaultPresetPath(kProductName, presetsRoot, JuceCorvaneLib::kFeaturedPresetsFile, bank);
    CLOG("state", CLog::kInfo, "[InitDefaultPreset] Bank:", bank, " Preset:", path);
    // The path is not checked beforehand, so the loader's result alone tells the caller whether a
    // preset was found.
    return LoadDefaultPresetFile(path, presetsRoot, mDefaultPreset);
}

IPresetConverter& IParametersModifier::GetPresetConverter()
{
    // Built on the first call and shared by every instance; it has no members, so no state passes
    // between callers, who must not delete it.
    static KeepingPresetConverter converter;
    return converter;
}

} // namespace Corvane::WrapperLib
