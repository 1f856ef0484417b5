#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The object a slider creator makes for a view: the view itself, whose
    features are destroyed, the last first, before anything of the view is.
    Deleting it through any of its parts (the view, IViewControlled,
    ZDrawable, a listener part of the view) runs this one destructor.
    GUI thread only. */
template <typename View>
class SliderComposition final : public View
{
public:
    SliderComposition(const std::string& name, const ISliderAttribute& settings,
                      IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
        : View(name, settings, generator, paramIds)
    {
    }
    ~SliderComposition() override { this->ReleaseFeatures(); }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
