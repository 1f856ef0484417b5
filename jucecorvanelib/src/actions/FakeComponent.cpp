/*
 * Mirrors another component through a SafePointer, which turns null once that component is
 * deleted.
 */
#include "jucecorvanelib/src/actions/FakeComponent.h"

namespace Corvane::JuceCorvaneLib
{

FakeComponent::FakeComponent(DeclarativeUI::SmartComponent& source)
    : SmartComponent(source.getName().toStdString()), mSource(&source)
{
}

void FakeComponent::Draw(juce::Graphics& g)
{
    if (mSource != nullptr)
        mSource->Draw(g);
}

void FakeComponent::SyncBounds()
{
    // Bounds are relative to the parent, so the copy lines up only if both parents share an
    // origin.
    if (mSource != nullptr && mSource->getBounds() != getBounds())
        setBounds(mSource->getBounds());
}

} // namespace Corvane::JuceCorvaneLib
