/*
 * Turns the slider's displayed value into a drag sensitivity. SetAttributes builds the curve from
 * the node's attributes, and GetDragSensitivity evaluates it on demand, first folding the value
 * around the default when the bipolar option is on. SetAttributes has to run first, since it fills
 * sensitivityMapping.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithMappedSensitivity.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithMappedSensitivity::SetAttributes(XmlNode& node, const std::string& name, SShared& context)
{
    const FeatureAttributeReader r(node, context);
    const float minimum = r.Float("min-sensitivity", 0.004f);
    // Written as a negated test so that NaN is refused along with zero and negative numbers.
    if (!(minimum > 0.0f))
        CORVANE_THROW("(" + name + ") WithMappedSensitivity: Invalid min sensitivity");
    const float maximum = r.Float("max-sensitivity", 0.004f);
    if (!(maximum > 0.0f))
        CORVANE_THROW("(" + name + ") WithMappedSensitivity: Invalid max sensitivity");
    const std::string curve = r.Text("sensitivity-mapping", "linear");
    sensitivityMapping =
        WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString(curve), minimum, maximum);
    sensitivityMapping.SetPrecisions(-1, -1);
    bipolarSensitivity = r.Bool("bipolar-sensitivity", false);
}

float WithMappedSensitivity::GetDragSensitivity(const juce::MouseEvent& event, int paramId)
{
    const ISlider& slider = GetSlider();
    const IParameterController& controller = slider.GetParameterController(paramId);
    float x = slider.GetDisplayedValue(paramId);
    // With a default of 0.25, a value of 0.75 gives 0.5 / 0.75 = 0.667 and 0.1 gives 0.15 / 0.25 =
    // 0.6, so either side spans 0..1. A parameter that is not resetable keeps its plain value.
    if (bipolarSensitivity && controller.IsResetable())
    {
        const float r = controller.GetDefaultValue();
        // A default at either end leaves no room on that side: distance 0.
        if (x >= r)
            x = r == 1.0f ? 0.0f : (x - r) / (1.0f - r);
        else
            x = r == 0.0f ? 0.0f : (r - x) / r;
    }
    float s = sensitivityMapping.NormalizedToPlain(x);
    // In JUCE's raw flags 2 is ctrl and 32 the right button. Either makes the drag 16 times finer:
    // 0.004 becomes 0.00025.
    if ((event.mods.getRawFlags() & (2 | 32)) != 0)
        s *= 0.0625f;
    return s;
}

void WithMappedSensitivity::Describe(AttributesDescription& d, std::size_t at)
{
    FeatureAttributes::AddMember(d, at, "bipolar-sensitivity", AttributeType::kBool,
                                 &WithMappedSensitivity::bipolarSensitivity, false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
