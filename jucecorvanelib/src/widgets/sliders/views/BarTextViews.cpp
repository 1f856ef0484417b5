// The bar, image, digit, text and curve views' registration with the slider
// factory.
#include "jucecorvanelib/src/widgets/sliders/views/BarTextViews.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Adds five slider views to SliderComposer under their element names. RegisterBarTextViews pairs
// each name with its class, and RegisterIfAbsent asks the factory before registering. A class used
// here needs a static Description() returning its attribute table.
template <typename View>
void RegisterIfAbsent(const std::string& name)
{
    if (!SliderComposer::HasView(name))
        SliderComposer::RegisterViewClass<View>(name, []() -> const AttributesDescription& {
            // Runs when the lambda is called, not when it is passed, so registering does not
            // itself build the view's static table.
            return View::Description();
        });
}
} // namespace

void RegisterBarTextViews()
{
    RegisterIfAbsent<SoftBar>("softbar");
    RegisterIfAbsent<ImageSlider>("imageslider");
    RegisterIfAbsent<ImageTextSlider>("imagetextslider");
    RegisterIfAbsent<TextSlider>("textslider");
    RegisterIfAbsent<CurveSlopeSlider>("curveslopeslider");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
