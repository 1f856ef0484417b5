/*
 * Turns parsed preset descriptions into preset records and writes them with the list of featured
 * ones. Write calls Build for each source, and Build passes each described value through
 * NormalizedValue, which checks it against the parameter's descriptor and converts it to the 0 to
 * 1 form records hold. A problem surfaces as a std::runtime_error that starts with the preset's
 * bank and name, or names the list file. The builder keeps no state between presets.
 */
#include "tools/trellion_presetgen/FactoryPresetBuilder.h"

#include "basictools/stl/StlUtils.h"
#include "basictools/version/Version.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Corvane::Tools
{

namespace
{
using WrapperLib::ParamDescriptor;
using WrapperLib::ParamFlags::kResetOnLoad;
using WrapperLib::ParamFlags::kSavedInPreset;

/** What the plug-in writes into a preset of its own. */
bool SavedInPresets(const ParamDescriptor& d)
{
    // Either flag is enough: a parameter that is reset on load is written as well.
    return (d.mFlags & (kSavedInPreset | kResetOnLoad)) != 0;
}

} // namespace

// Only a reference to the descriptors is kept, so they must outlive the builder.
FactoryPresetBuilder::FactoryPresetBuilder(const WrapperLib::InstrumentParamDesc& descriptors, std::string product)
    : mDescriptors(descriptors), mProduct(std::move(product))
{
}

float FactoryPresetBuilder::NormalizedValue(const FactoryPresetSource& source, const std::string& name,
                                            const std::string& text) const
{
    // Declared to return float so that callers can write "return fail(...)" in a function
    // returning float; it never does return.
    const auto fail = [&](const std::string& reason) -> float {
        throw std::runtime_error(source.bank + "/" + source.name + ": " + name + ": " + reason);
    };
    const auto id = mDescriptors.GetParamIdFromName(name);
    if (!id)
        return fail("no such parameter");
    const ParamDescriptor& d = mDescriptors.GetDescriptor(*id);
    // Parameters with a non-float default are refused too, because a description's values end up
    // in floatValues.
    if (!SavedInPresets(d) || !d.mDefaultValue.IsFloat())
        return fail("presets do not keep this parameter");

    if (d.mIsList)
    {
        const auto& items = d.GetItemList().mItems;
        const auto item = std::find(items.begin(), items.end(), text);
        if (item == items.end())
            return fail("no item \"" + text + "\"");
        // The position is spread evenly over 0 to 1: index 1 of four items gives 1/3 and the last
        // item gives 1. A single item would divide by zero, so it gets 0.
        return items.size() > 1 ? static_cast<float>(item - items.begin()) / static_cast<float>(items.size() - 1)
                                : 0.0f;
    }
    double plain = 0.0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes neither leading blanks nor a plus sign. For "1.2
    // kHz" it stops after the 2 and leaves " kHz" for the unit check.
    const auto [rest, error] = std::from_chars(text.data(), end, plain);
    // from_chars also accepts "inf" and "nan", hence the finite test.
    if (error != std::errc() || !std::isfinite(plain))
        return fail("\"" + text + "\" is no number");
    const std::string unit(stlutils::Trim(std::string_view(rest, static_cast<std::size_t>(end - rest))));
    // Units are compared exactly and never converted: "1200 Hz" fails for a parameter in kHz,
    // while a bare "1.2" is taken as kHz.
    if (!unit.empty() && unit != d.mUnit)
        return fail("the unit is \"" + d.mUnit + "\", not \"" + unit + "\"");
    const float normalized = d.mMapping.PlainToNormalized(static_cast<float>(plain));
    const double back = d.mMapping.NormalizedToPlain(normalized);
    // The range is tested by a round trip, since a value the mapping cannot hold does not come
    // back. The tolerance absorbs float rounding: 0.001 up to a magnitude of 1, then a thousandth
    // of the value, so 0.02 for 20.
    if (std::fabs(back - plain) > 1e-3 * std::max(1.0, std::fabs(plain)))
        return fail(text + " is outside " + std::to_string(d.mMapping.NormalizedToPlain(0.0f)) + " .. " +
                    std::to_string(d.mMapping.NormalizedToPlain(1.0f)));
    return normalized;
}

JuceCorvaneLib::PresetData FactoryPresetBuilder::Build(const FactoryPresetSource& source) const
{
    JuceCorvaneLib::PresetData record;
    JuceCorvaneLib::PresetDataId& id = record.id;
    id.name = source.name;
    id.pack = source.bank;
    id.instrumentType = JuceCorvaneLib::kProductInstrumentType;
    // Without a designer the record keeps the one it was created with.
    id.soundDesigner = source.designer.empty() ? id.soundDesigner : source.designer;
    id.instrumentVersion = Version::kShortText;
    id.version = Version::kShortText;
    id.factory = true;
    id.comment = source.comment;
    const std::string path = source.bank + "/" + source.name;
    const auto& allowed = JuceCorvaneLib::BuiltInCharacteristics(false).at("Characteristics");
    for (const std::string& characteristic : source.characteristics)
        if (std::find(allowed.begin(), allowed.end(), characteristic) == allowed.end())
            throw std::runtime_error(path + ": characteristic \"" + characteristic +
                                     "\" is not one of the product's characteristics");
    // The key is left out altogether when the description names no characteristics.
    if (!source.characteristics.empty())
        id.characteristics["Characteristics"] = source.characteristics;
    const auto& types = JuceCorvaneLib::BuiltInTypes(false);
    const auto type = types.find(source.type);
    if (type == types.end())
        throw std::runtime_error(path + ": type \"" + source.type + "\" is not one of the product's types");
    // A subtype may be missing, but one that is given must belong to the chosen type.
    if (!source.subtype.empty() &&
        std::find(type->second.begin(), type->second.end(), source.subtype) == type->second.end())
        throw std::runtime_error(path + ": subtype \"" + source.subtype + "\" is not one of type " + source.type);
    id.SetType(source.type);
    id.SetSubtype(source.subtype);

    // Defaults go in first, from both descriptor lists, so that the described values below
    // overwrite them.
    for (const auto* list : {&mDescriptors.mVstParamDescriptors, &mDescriptors.mInternalParamDescriptors})
        for (const ParamDescriptor& d : *list)
        {
            if (!SavedInPresets(d))
                continue;
            if (d.mDefaultValue.IsFloat())
                record.floatValues[d.mName] = d.mDefaultValue.GetFloat();
            else
            {
                const void* bytes = nullptr;
                std::size_t size = 0;
                d.mDefaultValue.GetData(bytes, size);
                // Built with an explicit size because the data may contain zero bytes, at which a
                // plain C string would end.
                record.stringValues[d.mName] = std::string(static_cast<const char*>(bytes), size);
            }
        }
    // An unknown or unsaved name throws here, so this loop adds no key that the defaults did not
    // already set.
    for (const auto& [name, text] : source.values)
        record.floatValues[name] = NormalizedValue(source, name, text);
    // A factory preset carries no control-panel assignment of its own.
    for (const char* name : {"HardwareMappingChanged", "_Slot1_HardwareMappingChanged", "_Slot2_HardwareMappingChanged"})
        record.floatValues.erase(name);
    // Its macros carry the four default names.
    record.SetDefaultMacroNames();
    record.ComputeVariationIndex();
    return record;
}

void FactoryPresetBuilder::Write(const std::vector<FactoryPresetSource>& sources, const std::string& presetsRoot) const
{
    const std::string factory = presetsRoot + "/" + mProduct + "/Factory";
    auto featured = std::make_unique<XmlDocument>();
    XmlNode* list = CreateXmlDocumentRoot(featured.get());
    for (const FactoryPresetSource& source : sources)
    {
        const std::string path = JuceCorvaneLib::PresetDataId::GetPresetFilePath(
            presetsRoot + "/" + mProduct, true, source.bank, source.name);
        // Build may throw after earlier presets have been written; those files stay on disk.
        if (path.empty() || !JuceCorvaneLib::PresetData::WritePresetFile(path, Build(source)))
            throw std::runtime_error(source.bank + "/" + source.name + ": cannot write " + factory);
        if (source.featured)
            AddXmlAttribute(*featured, AddXmlNode(*featured, list, "item"), "path",
                            mProduct + "/Factory/" + source.bank + "/" + source.name);
    }
    // Saved last, so a preset that fails leaves no newly written list behind.
    const std::string featuredPath = presetsRoot + "/" + mProduct + "/" + JuceCorvaneLib::kFeaturedPresetsFile;
    if (!SaveXmlFile(featuredPath, featured.get()))
        throw std::runtime_error("cannot write " + featuredPath);
}

} // namespace Corvane::Tools
