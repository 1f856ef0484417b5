#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SliderFeature::~SliderFeature() = default;

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
