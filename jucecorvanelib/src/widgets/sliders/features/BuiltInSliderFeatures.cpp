#include "jucecorvanelib/src/widgets/sliders/features/BuiltInSliderFeatures.h"

#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFoldFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithCustomResetValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithDiscretization.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandomAndTooltip.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMappedSensitivity.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamConstrainer.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamSum.h"

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::BuiltInSliderFeatures
{

namespace
{
template <typename Feature>
SliderComposer::FeatureCreator Creator()
{
    return [] { return std::make_unique<Feature>(); };
}

void DescribesNothing(AttributesDescription&, std::size_t) {}
} // namespace

void ForEach(const Adder& add)
{
    add("WithFader", Creator<WithFader>(), &WithFader::Describe);
    add("WithAutoFoldFader", Creator<WithAutoFoldFader>(), &WithAutoFoldFader::Describe);
    // The random compositions list only the view's entries and their type.
    add("WithFaderRandom", Creator<WithFaderRandom>(), &DescribesNothing);
    add("WithFaderRandomAndTooltip", Creator<WithFaderRandomAndTooltip>(), &DescribesNothing);
    add("WithParamSum", Creator<WithParamSum>(), &DescribesNothing);
    add("WithMagnetism", Creator<WithMagnetism>(), &DescribesNothing);
    add("WithDiscretization", Creator<WithDiscretization>(), &WithDiscretization::Describe);
    add("WithMappedSensitivity", Creator<WithMappedSensitivity>(), &WithMappedSensitivity::Describe);
    add("WithParamConstrainer", Creator<WithParamConstrainer>(), &WithParamConstrainer::Describe);
    add("WithCustomResetValue", Creator<WithCustomResetValue>(), &WithCustomResetValue::Describe);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::BuiltInSliderFeatures
