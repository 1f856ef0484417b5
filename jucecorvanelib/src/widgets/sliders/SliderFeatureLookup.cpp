// Finding an interface on a widget or, for a slider composition, on its
// features: a composition is its view's object, so a type test on the
// component alone misses what a feature carries.
#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
template <typename T>
T* FindOn(juce::Component* component)
{
    if (auto* direct = dynamic_cast<T*>(component))
        return direct;
    if (const auto* slider = dynamic_cast<ISlider*>(component))
        return slider->FindFeature<T>();
    return nullptr;
}
} // namespace

Highlightable* AsHighlightable(juce::Component* component)
{
    return FindOn<Highlightable>(component);
}

ModulationManagerDest* AsModulationManagerDest(juce::Component* component)
{
    return FindOn<ModulationManagerDest>(component);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
