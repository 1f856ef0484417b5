#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The display and parameter-linked features the GUI library builds in:
    feedback, modulation display, secondary parameter, ghost, switch,
    highlighted region, hide on default, varying colour, notify on release,
    mouse-down parameter and auto fade. */
namespace DisplaySliderFeatures
{

using Adder = std::function<void(const std::string& featureId, SliderComposer::FeatureCreator creator,
                                 SliderComposer::FeatureDescriber describer)>;

/** Hands each feature's id, creator and describer to add. */
void ForEach(const Adder& add);

} // namespace DisplaySliderFeatures

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
