#include "jucecorvanelib/src/widgets/sliders/views/BarTextViews.h"

#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
template <typename View>
SliderViewEntry Entry(const std::string& name)
{
    return {name,
            [](const std::string& n, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
               const std::vector<int>& ids) -> std::unique_ptr<ISlider> {
                return std::make_unique<View>(n, settings, generator, ids);
            },
            []() -> const AttributesDescription& { return View::Description(); }};
}
} // namespace

std::vector<SliderViewEntry> BarTextViews()
{
    return {Entry<SoftBar>("softbar"), Entry<ImageSlider>("imageslider"), Entry<ImageTextSlider>("imagetextslider"),
            Entry<TextSlider>("textslider"), Entry<CurveSlopeSlider>("curveslopeslider")};
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
