// The run-time slider compositions: the tag table, the view and feature
// registries, creation and the shared descriptors.
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/sliders/features/BuiltInSliderFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/DisplaySliderFeatures.h"

#include "basictools/exception/CException.h"

#include <map>
#include <mutex>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr std::string_view kFader = "WithFader";
constexpr std::string_view kSecondary = "WithSecondaryParam";
constexpr std::string_view kModulation = "WithModulationDisplay";
constexpr std::string_view kFeedback = "WithFeedback";
constexpr std::string_view kGhost = "WithGhost";
constexpr std::string_view kDiscretization = "WithDiscretization";
constexpr std::string_view kMagnetism = "WithMagnetism";
constexpr std::string_view kHideOnDefault = "WithHideOnDefaultValue";
constexpr std::string_view kVaryingColor = "WithVaryingColor";
constexpr std::string_view kMappedSensitivity = "WithMappedSensitivity";
constexpr std::string_view kConstrainer = "WithParamConstrainer";
constexpr std::string_view kCustomReset = "WithCustomResetValue";
constexpr std::string_view kSwitch = "WithSwitch";
constexpr std::string_view kHighlight = "WithHighlightedRegion";
constexpr std::string_view kNotifyOnMouseUp = "WithNotifyOnMouseUp";
constexpr std::string_view kMouseDownParam = "WithMouseDownParam";
constexpr std::string_view kFaderRandom = "WithFaderRandom";
constexpr std::string_view kFaderRandomAndTooltip = "WithFaderRandomAndTooltip";
constexpr std::string_view kParamSum = "WithParamSum";
constexpr std::string_view kAutoFade = "WithAutoFade";
constexpr std::string_view kAutoFoldFader = "WithAutoFoldFader";

constexpr SliderTag Row(std::string_view type, std::string_view tag, std::string_view a = {},
                        std::string_view b = {}, std::string_view c = {}, std::string_view d = {})
{
    const std::size_t count = a.empty() ? 0 : b.empty() ? 1 : c.empty() ? 2 : d.empty() ? 3 : 4;
    return SliderTag{type, tag, {a, b, c, d}, count};
}

// "radomfaderandtooltip" is the word of the XML vocabulary.
constexpr std::array<SliderTag, SliderComposer::kTagCount> kTags{{
    Row("", "NoFeature"),
    Row("fader", "Fader", kFader),
    Row("double", "Double", kSecondary),
    Row("modulation", "Modulation", kModulation),
    Row("feedback", "Feedback", kFeedback),
    Row("faderfeedback", "FaderFeedback", kFeedback, kFader),
    Row("ghost", "Ghost", kGhost),
    Row("ghostfader", "GhostFader", kGhost, kFader, kDiscretization),
    Row("magnetic", "Magnetic", kMagnetism),
    Row("doublemagnetic", "DoubleMagnetic", kSecondary, kMagnetism),
    Row("magneticfader", "MagneticFader", kMagnetism, kFader),
    Row("magneticmodulation", "MagneticModulation", kMagnetism, kModulation),
    Row("magneticmodfader", "MagneticModFader", kMagnetism, kModulation, kFader),
    Row("hiddenandvarying", "HiddenAndVarying", kHideOnDefault, kVaryingColor),
    Row("magnetichiddenandvarying", "MagneticHiddenAndVarying", kMagnetism, kHideOnDefault, kVaryingColor),
    Row("mapped_sensitivity", "MappedSensitivity", kMappedSensitivity),
    Row("doubleandmod", "DoubleAndModulation", kModulation, kSecondary),
    Row("modfader", "ModulationFader", kModulation, kFader),
    Row("doublemodfader", "DoubleModulationFader", kModulation, kFader, kSecondary),
    Row("constrained", "Constrained", kConstrainer),
    Row("customreset", "CustomReset", kCustomReset),
    Row("customresetfader", "CustomResetFader", kCustomReset, kFader),
    Row("switch", "Switch", kSwitch),
    Row("discretized", "Discretized", kDiscretization),
    Row("discretizedmappedsensitivity", "DiscretizedMappedSensitivity", kDiscretization, kMappedSensitivity),
    Row("highlight", "Highlight", kHighlight),
    Row("modulationhighlight", "ModulationHighlight", kModulation, kHighlight),
    Row("modulationhighlightdiscretized", "ModulationHighlightDiscretized", kModulation, kHighlight,
        kDiscretization),
    Row("magneticmodulationhighlightdiscretized", "MagneticModulationHighlightDiscretized", kModulation, kHighlight,
        kDiscretization, kMagnetism),
    Row("magneticmodulationhighlight", "MagneticModulationHighlight", kMagnetism, kModulation, kHighlight),
    Row("mouseupnotifier", "MouseUpNotifier", kNotifyOnMouseUp),
    Row("magneticswitch", "MagneticSwitch", kMagnetism, kSwitch),
    Row("magneticfaderswitch", "MagneticFaderSwitch", kMagnetism, kFader, kSwitch),
    Row("modulationdiscretized", "ModulationDiscretized", kModulation, kDiscretization),
    Row("mousedownparam", "MouseDownParam", kMouseDownParam),
    Row("randomfader", "RandomFader", kFaderRandom),
    Row("magneticrandomfader", "MagneticRandomFader", kMagnetism, kFaderRandom),
    Row("radomfaderandtooltip", "RandomFaderAndTooltip", kFaderRandomAndTooltip),
    Row("parametersum", "ParameterSum", kParamSum),
    Row("magneticdiscretized", "MagneticDiscretized", kMagnetism, kDiscretization),
    Row("magneticfeedback", "MagneticFeedback", kMagnetism, kFeedback),
    Row("magnetichiddenandvaryingfeedback", "MagneticHiddenAndVaryingFeedback", kMagnetism, kHideOnDefault,
        kVaryingColor, kFeedback),
    Row("constrainedfader", "ConstrainedFader", kConstrainer, kFader),
    Row("magneticconstrainedfader", "MagneticConstrainedFader", kMagnetism, kConstrainer, kFader),
    Row("autofade", "AutoFade", kAutoFade),
    Row("autofold", "AutoFold", kAutoFoldFader),
}};

struct ViewEntry
{
    SliderComposer::ViewCreator creator;
    SliderComposer::ViewDescriber describer;
};

struct FeatureEntry
{
    SliderComposer::FeatureCreator creator;
    SliderComposer::FeatureDescriber describer;
};

struct Registry
{
    std::mutex mutex;
    std::map<std::string, ViewEntry, std::less<>> views;
    std::map<std::string, FeatureEntry, std::less<>> features;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<AttributesDescription>> descriptions;
};

Registry& GetRegistry()
{
    static Registry registry;
    static const bool plainView = [] {
        registry.views.emplace(
            "slider", ViewEntry{[](const std::string& name, const ISliderAttribute& settings,
                                   IParameterControllerGenerator* generator, const std::vector<int>& ids) {
                                    return std::make_unique<SliderComposition<ISlider>>(name, settings, generator,
                                                                                        ids);
                                },
                                []() -> const AttributesDescription& { return ISlider::SliderAttributesDescription(); }});
        const auto addFeature = [](const std::string& id, SliderComposer::FeatureCreator creator,
                                   SliderComposer::FeatureDescriber describer) {
            registry.features.emplace(id, FeatureEntry{std::move(creator), std::move(describer)});
        };
        BuiltInSliderFeatures::ForEach(addFeature);
        DisplaySliderFeatures::ForEach(addFeature);
        return true;
    }();
    (void)plainView;
    return registry;
}
} // namespace

const std::array<SliderTag, SliderComposer::kTagCount>& SliderComposer::GetTagTable()
{
    return kTags;
}

const SliderTag* SliderComposer::FindTag(std::string_view type)
{
    if (type == "slider")
        return &kTags.front();
    for (const SliderTag& row : kTags)
        if (row.type == type)
            return &row;
    return nullptr;
}

void SliderComposer::RegisterView(const std::string& viewName, ViewCreator creator, ViewDescriber describer)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.views.insert_or_assign(viewName, ViewEntry{std::move(creator), std::move(describer)});
}

void SliderComposer::RegisterFeature(const std::string& featureId, FeatureCreator creator,
                                     FeatureDescriber describer)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.features.insert_or_assign(featureId, FeatureEntry{std::move(creator), std::move(describer)});
}

void SliderComposer::UnregisterView(const std::string& viewName)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.views.erase(viewName);
}

void SliderComposer::UnregisterFeature(const std::string& featureId)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.features.erase(featureId);
}

struct SliderComposer::RegistryState
{
    std::map<std::string, ViewEntry, std::less<>> views;
    std::map<std::string, FeatureEntry, std::less<>> features;
};

std::shared_ptr<const SliderComposer::RegistryState> SliderComposer::SaveRegistry()
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    auto state = std::make_shared<RegistryState>();
    state->views = registry.views;
    state->features = registry.features;
    return state;
}

void SliderComposer::RestoreRegistry(const RegistryState& state)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.views = state.views;
    registry.features = state.features;
    registry.descriptions.clear();
}

bool SliderComposer::HasView(const std::string& viewName)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.views.count(viewName) != 0;
}

bool SliderComposer::CanCreate(const std::string& viewName, const SliderTag* tag)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    if (registry.views.count(viewName) == 0)
        return false;
    if (tag != nullptr)
        for (std::size_t i = 0; i < tag->featureCount; ++i)
            if (registry.features.find(tag->features[i]) == registry.features.end())
                return false;
    return true;
}

void SliderComposer::PutMainIdFirst(ParametersAttributes& params)
{
    if (!params.paramIndices.empty() && params.paramIndices.front() == params.paramIndex)
        return;
    params.paramIndices.insert(params.paramIndices.begin(), params.paramIndex);
    params.entries.insert(params.entries.begin(), std::string());
}

std::unique_ptr<ISlider> SliderComposer::Create(const std::string& viewName, const SliderTag* tag,
                                                IMidiConfigManager* midiConfigManager, XmlNode& element,
                                                const std::string& name, SShared& context)
{
    ViewEntry view;
    std::vector<FeatureCreator> features;
    {
        Registry& registry = GetRegistry();
        const std::lock_guard<std::mutex> lock(registry.mutex);
        view = registry.views.at(viewName);
        if (tag != nullptr)
            for (std::size_t i = 0; i < tag->featureCount; ++i)
                features.push_back(registry.features.at(std::string(tag->features[i])).creator);
    }
    ParametersAttributes params(element, name, context, "param");
    PutMainIdFirst(params);
    ISliderAttribute settings;
    ISlider::GetSliderAttribute(element, context, settings);

    // Until it is returned the slider is only ours: an exception destroys
    // the features built so far, the last first, then the view.
    std::unique_ptr<ISlider> slider = view.creator(name, settings, context.controllerGenerator, params.paramIndices);
    for (const FeatureCreator& create : features)
        slider->AddFeature(create());
    if (tag != nullptr)
        slider->SetTypeName(tag->type);
    if (tag != nullptr)
        slider->SetComposedDescription(&GetDescription(viewName, *tag));

    // From here the slider is known to its controllers and the tooltip
    // manager: a failure takes it out of both before deleting it.
    try
    {
        ParametersAttributes::ApplyTo(element, name, context, params, *slider, false);
        slider->InitMidiAssignables(midiConfigManager, slider.get());
        ParametersAttributes::RegisterParamTooltip(slider.get(), *slider, context.paramTooltipManager, params);
        if (viewName != "slider")
            slider->SetViewAttributes(element, context);
        for (std::size_t i = 0; i < slider->GetFeatureCount(); ++i)
            slider->GetFeature(i).SetAttributes(element, name, context, params);
        slider->UpdateViewFromModel(slider->GetMainParamId());
    }
    catch (...)
    {
        if (context.paramTooltipManager != nullptr)
            context.paramTooltipManager->Unregister(slider.get());
        slider->ReleaseMidiAssignables();
        slider.reset();
        throw;
    }
    return slider;
}

const AttributesDescription& SliderComposer::GetDescription(const std::string& viewName, const SliderTag& tag)
{
    Registry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    const auto key = std::make_pair(viewName, std::string(tag.type));
    const auto found = registry.descriptions.find(key);
    if (found != registry.descriptions.end())
        return *found->second;
    const ViewEntry& view = registry.views.at(viewName);
    // Named by the view's element, whatever the copied descriptor is called.
    auto description = std::make_unique<AttributesDescription>(view.describer());
    description->name = viewName;
    AttributesHolder::AddConstantAttribute(*description, "type", AttributeValue(std::string(tag.type)));
    for (std::size_t i = 0; i < tag.featureCount; ++i)
    {
        const auto feature = registry.features.find(tag.features[i]);
        if (feature != registry.features.end() && feature->second.describer)
            feature->second.describer(*description, i);
    }
    const AttributesDescription& stored = *description;
    registry.descriptions.emplace(key, std::move(description));
    return stored;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
