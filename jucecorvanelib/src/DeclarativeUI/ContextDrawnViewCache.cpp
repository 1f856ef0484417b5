/*
 * Tells window paints from context paints by the calling thread, and hands each repaint area to
 * the frame clock's running tick or lets it pass at once.
 */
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

bool ContextDrawnViewCache::invalidate(const juce::Rectangle<int>& area)
{
    if (mClock.DeferRepaint(area))
        return false; // sent with the tick's others at its end
    // A deferred area is counted only when the clock's flush repaints the owner and comes back
    // here. Clipping keeps parts outside the view out of the count.
    const juce::Rectangle<int> shown = area.getIntersection(mOwner.getLocalBounds());
    if (mOnRepaint && !shown.isEmpty())
        mOnRepaint(static_cast<std::int64_t>(shown.getWidth()) * shown.getHeight());
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
