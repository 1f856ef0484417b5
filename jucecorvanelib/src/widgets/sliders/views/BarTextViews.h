#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A slider view as the factory registers it. */
struct SliderViewEntry
{
    std::string name;
    SliderComposer::ViewCreator creator;
    SliderComposer::ViewDescriber describer;
};

/** The bar, image-strip, image-digit, text and curve views. */
std::vector<SliderViewEntry> BarTextViews();

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
