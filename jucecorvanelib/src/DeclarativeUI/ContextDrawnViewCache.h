#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Stands in for the picture of a root view that its base view's OpenGL
    context draws. The context's window covers the base view, so the
    window's own paints (its exposures, on the message thread) never show
    the view: they skip it, where they painted the whole GUI in software
    for nothing. The context's paints (on its thread, under the message
    manager's lock) paint the view as usual, and every repaint goes on to
    the base view, whose context it wakes: at once, or with the others of a
    frame clock's tick at its end (FrameClock::DeferRepaint). The component
    owns it. The areas sent on are reported to onRepaint, in pixels. */
class ContextDrawnViewCache : public juce::CachedComponentImage
{
public:
    using RepaintReport = std::function<void(std::int64_t pixels)>;

    ContextDrawnViewCache(juce::Component& owner, FrameClock& clock, RepaintReport onRepaint)
        : mOwner(owner), mClock(clock), mOnRepaint(std::move(onRepaint))
    {
    }

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override { return invalidate(mOwner.getLocalBounds()); }
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

    /** The window's own paints skipped so far. */
    int GetSkippedPaints() const { return mSkipped; }

private:
    juce::Component& mOwner;
    FrameClock& mClock;
    RepaintReport mOnRepaint;
    int mSkipped = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
