#pragma once

#include "jucecorvanelib/src/actions/TabbedGroupControlled.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The action "sliding_tabbed_group": a parameter-bound tabbed group whose
    page changes slide, the page left moving out while the new one comes in
    from the side along one axis, shaped by an easing curve, with a motion
    blur on blurable pages. Each page holds at most one control. A slide
    lasts steps + 1 ticks of the timer; a change during a slide starts a
    new slide from the page that was arriving. Message thread only. */
class SlidingTabbedGroupControlled : public TabbedGroupControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 50;

    /** The group of a "sliding_tabbed_group" element; its "default" child
        must name the parameter. */
    static std::unique_ptr<TabbedGroup> Create(XmlNode& node, const std::string& title,
                                               DeclarativeUI::SShared& context);

    SlidingTabbedGroupControlled(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                 int paramId);
    ~SlidingTabbedGroupControlled() override;

    void InitFromXML(XmlNode& node, DeclarativeUI::SShared& context) override;
    /** Ignores its arguments: slides towards the parameter's page. */
    void SelectTab(int index, bool byClick) override;
    /** Announces the page, then throws when a page has several controls. */
    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    /** One step of the slide. */
    void timerCallback() override;

    int GetShownPage() const { return mShown; }
    int GetTargetPage() const { return mTarget; }
    int GetStepCount() const { return mSteps; }
    bool IsBackward() const { return mBackward; }

private:
    DeclarativeUI::SmartComponent* PageComponent(int page) const;
    bool IsPage(int page) const { return page >= 0 && page < GetPageCount(); }
    /** Blur along the slide from the change of eased progress; no-op for a
        page that cannot blur. */
    void SetMotionBlur(DeclarativeUI::SmartComponent* component, float change) const;
    void StopMotionBlur(DeclarativeUI::SmartComponent* component) const;
    void SetTabs(int page) const;

    int mDuration = 0;
    int mSteps = 1;
    int mEasing = 0;
    int mShown = 0;
    int mTarget = 0;
    int mStep = 0;
    float mLastEased = 0.0f;
    bool mBackward = true;
    bool mInitialised = false;
    bool mCircularOrder = false;
    bool mHorizontalSliding = false;
};

} // namespace Corvane::JuceCorvaneLib
