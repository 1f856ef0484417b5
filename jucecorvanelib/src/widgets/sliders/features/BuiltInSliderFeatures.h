#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The features the GUI library builds in: fader, auto-fold, random fader
    and its tooltip variant, parameter sum, magnetism, discretisation,
    mapped sensitivity, constrainer and custom reset. */
namespace BuiltInSliderFeatures
{

using Adder = std::function<void(const std::string& featureId, SliderComposer::FeatureCreator creator,
                                 SliderComposer::FeatureDescriber describer)>;

/** Hands each feature's id, creator and describer to add. */
void ForEach(const Adder& add);

} // namespace BuiltInSliderFeatures

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
