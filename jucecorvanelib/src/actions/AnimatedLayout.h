#pragma once

#include "jucecorvanelib/src/actions/Layout.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The action "animated-layout": a row or column layout whose passes slide
    the items (all but the first) to their new places, linearly over the
    slide time ("time-ms"). The container grows at once but shrinks only
    when a slide ends, so sliding items stay in view. A layout made inert by
    a deletion drops its slides. Message thread only. */
class AnimatedLayout : public Layout, public juce::Timer
{
public:
    /** Monotonic nanoseconds; the steady clock unless a test sets another. */
    using Clock = std::function<std::int64_t()>;

    static std::unique_ptr<AnimatedLayout> Create(XmlNode& node, const std::string& title,
                                                  DeclarativeUI::SShared& context);

    AnimatedLayout(const std::string& title, LayoutAttributes attributes);
    ~AnimatedLayout() override;

    bool onSmartComponentSetVisible(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void ResizeLayout(DeclarativeUI::SmartComponent* component) override;
    void SetItemBounds(DeclarativeUI::SmartComponent* component, int x, int y, int width, int height) override;
    void SetContainerSize(int width, int height) override;
    void timerCallback() override;

    void SetClock(Clock clock) { mClock = std::move(clock); }
    int GetSlideTime() const { return mSlideTime; }
    int GetStepCount() const { return mStepCount; }
    std::size_t GetSlideCount() const { return mSlides.size(); }

protected:
    struct Slide
    {
        int startX = -1, startY = -1;
        int targetX = -1, targetY = -1;
        int steps = 0;
        int index = -1;
        std::int64_t lastTick = 0;
        double elapsed = 0.0;
    };

    /** Reads the slide settings of the "smartcomponent" children; any other
        child throws "<prefix> Unknown node <name>". The reader gets each
        element with its matching item name. */
    void ReadChildren(XmlNode& node, const char* prefix,
                      const std::function<void(XmlNode& element, const std::string& title)>& reader);
    /** The first item of that component name; −1 when none. */
    int FindChildIndex(const std::string& name) const;
    /** Both passes: records the items' places, sizes the container, then
        places each item with the placer. */
    void RunPasses(const std::function<void(DeclarativeUI::SmartComponent*, int, int, int, int)>& placer);
    void StartSlide(const Slide& slide);
    std::vector<Slide>& GetSlides() { return mSlides; }

private:
    void StepSlide(Slide& slide, std::int64_t now);
    static void End(Slide& slide) { slide = Slide{-1, -1, -1, -1, -1, -1, 0, 0.0}; }

    int mSlideTime = 500;
    int mStepCount = 10;
    int mPendingWidth = -1;
    int mPendingHeight = -1;
    std::vector<Slide> mSlides;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib
