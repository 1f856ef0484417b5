#include "jucecorvanelib/src/DeclarativeUI/ContextDrawnViewCache.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void ContextDrawnViewCache::paint(juce::Graphics& g)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        ++mSkipped;
        return;
    }
    mOwner.paintEntireComponent(g, false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
