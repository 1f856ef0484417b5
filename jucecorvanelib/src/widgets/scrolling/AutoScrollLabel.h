#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A label ("autoscroll-label") whose text, when wider than the label,
    scrolls sideways while the mouse is over it, back and forth unless
    "reverse-scroll" is off, and returns to its start when the mouse leaves.
    Message thread only. */
class AutoScrollLabel : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    explicit AutoScrollLabel(const std::string& name);
    ~AutoScrollLabel() override;

    /** Reads the scroll settings; out-of-range values are logged and keep
        their defaults. */
    static std::unique_ptr<AutoScrollLabel> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    /** Starts from the text's start whether or not the mouse is over it. */
    void StartScrolling();
    void StopScrolling();

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SetText(const std::string& text) override;
    void timerCallback() override;

    bool NeedsScroll() const { return mNeedsScroll; }
    float GetTextWidth() const { return mTextWidth; }
    float GetOffset() const { return mOffset; }
    float GetElapsed() const { return mElapsed; }
    float GetScrollPeriod() const { return mScrollPeriod; }
    float GetScrollDelay() const { return mScrollDelay; }
    void SetScrollSettings(float periodMs, float delayMs, bool reverse);

private:
    void UpdateTextWidth();
    void SetOffset(float x);

    bool mNeedsScroll = false;
    float mTextWidth = 0.0f;
    float mScrollDelay = 500.0f;
    float mScrollPeriod = 60.0f;
    bool mReverseScroll = true;
    float mDuration = 0.0f;
    float mOverflow = 0.0f;
    float mElapsed = 0.0f;
    float mOffset = 0.0f;
    float mDirection = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
