/*
 * Reduces visibility and peer callbacks to one report per change of state.
 */
#include "wrapperlib/src/GUI/GuiShowingWatch.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <utility>

namespace Corvane::WrapperLib
{

GuiShowingWatch::GuiShowingWatch(juce::Component& root, Changed changed)
    : juce::ComponentMovementWatcher(&root), mRoot(root), mChanged(std::move(changed))
{
    mHasShown = JuceCorvaneLib::DeclarativeUI::SmartComponent::IsShownOnDesktop(mRoot);
}

GuiShowingWatch::~GuiShowingWatch() = default;

void GuiShowingWatch::Update()
{
    const bool shown = JuceCorvaneLib::DeclarativeUI::SmartComponent::IsShownOnDesktop(mRoot);
    if (shown)
        mHasShown = true;
    // mHidden is the inverse of shown, so equal values mean a change: false and false is a hide.
    if (!mHasShown || shown != mHidden)
        return;
    // Set before the callback, so IsHidden() already gives the new state there.
    mHidden = !shown;
    if (mChanged)
        mChanged(shown);
}

} // namespace Corvane::WrapperLib
