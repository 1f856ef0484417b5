/*
 * Scrolls a text by moving the left edge of its drawing bounds from a timer. Loading, resizing and
 * new text measure the width again, and that decides whether a hover starts the timer. Each tick
 * turns the elapsed time, less the delay, into a share of the overflow; time is counted in nominal
 * periods, not read from a clock. Stopping puts the offset back to zero.
 */
#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kDefaultPeriod = 60.0f;
constexpr float kDefaultDelay = 500.0f;

/** The attribute when inside the range; else the default, with a warning. */
float ReadInRange(XmlNode& node, const XmlNode* style, const DeclarativeUI::SShared& context, std::string_view key,
                  float defaultValue, float minimum, float maximum, const std::string& what, const std::string& name)
{
    const double value = XMLUtils::GetComputedAttributeOr(key, &node, style, defaultValue, context.GetDoubleConstants(),
                                                          std::numeric_limits<double>::max());
    // Both limits are included. A NaN fails the comparisons and so ends in the default as well.
    if (value >= minimum && value <= maximum)
        return static_cast<float>(value);
    CLOG("GUI", CLog::kWarning, what, " for component : ", name, " is out of range. Using default value of ",
         static_cast<int>(defaultValue));
    return defaultValue;
}
} // namespace

AutoScrollLabel::AutoScrollLabel(const std::string& name) : SmartComponent(name) {}

AutoScrollLabel::~AutoScrollLabel()
{
    stopTimer();
}

std::unique_ptr<AutoScrollLabel> AutoScrollLabel::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    auto label = std::make_unique<AutoScrollLabel>(name);
    // The lower limit of 10 for the period keeps the timer interval, and the duration derived from
    // it, above zero.
    label->SetScrollSettings(
        ReadInRange(node, style, context, "scroll-period", kDefaultPeriod, 10.0f, 1000.0f, "Scroll Period", name),
        ReadInRange(node, style, context, "scroll-delay", kDefaultDelay, 0.0f, 2000.0f, "Scroll Delay", name),
        XMLUtils::GetBoolAttributeOr("reverse-scroll", &node, style, true, context.GetDoubleConstants()));
    return label;
}

void AutoScrollLabel::SetScrollSettings(float periodMs, float delayMs, bool reverse)
{
    mScrollPeriod = periodMs;
    mScrollDelay = delayMs;
    mReverseScroll = reverse;
}

void AutoScrollLabel::UpdateTextWidth()
{
    const TextDrawable& text = GetTextDrawable();
    // The two spaces count towards the width, so a text that barely fits scrolls too: 96 pixels
    // plus two spaces of 3 is 102, too wide for 100.
    const juce::String padded = " " + juce::String(text.GetInheritedText()) + " ";
    mTextWidth = text.GetFont().getStringWidthFloat(padded);
    mNeedsScroll = mTextWidth > static_cast<float>(getWidth());
}

void AutoScrollLabel::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    UpdateTextWidth();
}

void AutoScrollLabel::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdateTextWidth();
}

void AutoScrollLabel::SetText(const std::string& text)
{
    // The base class takes the text first, because the measurement reads it back from the
    // drawable.
    SmartComponent::SetText(text);
    UpdateTextWidth();
}

void AutoScrollLabel::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    if (mNeedsScroll)
        StartScrolling();
}

void AutoScrollLabel::mouseExit(const juce::MouseEvent& e)
{
    StopScrolling();
    SmartComponent::mouseExit(e);
}

void AutoScrollLabel::StartScrolling()
{
    mDirection = 1.0f;
    mOverflow = std::min(0.0f, static_cast<float>(getWidth()) - mTextWidth);
    if (mOverflow == 0.0f)
        return;
    mElapsed = 0.0f;
    // One pixel per period: a text of 160 in a label of 100 overflows by −60, which at 60 ms lasts
    // 3600 ms, and each tick moves it by 1/60 of −60.
    mDuration = -mOverflow * mScrollPeriod;
    startTimer(static_cast<int>(mScrollPeriod));
}

void AutoScrollLabel::StopScrolling()
{
    stopTimer();
    SetOffset(0.0f);
    mElapsed = 0.0f;
}

void AutoScrollLabel::timerCallback()
{
    if (!mNeedsScroll || mDuration <= 0.0f)
        return;
    // The clamp holds the text still during the delay and again past the end. With a delay of 500
    // and a duration of 3600, an elapsed 2300 gives 0.5, half the overflow.
    const float t = std::clamp((mElapsed - mScrollDelay) / mDuration, 0.0f, 1.0f);
    SetOffset(t * mOverflow);
    mElapsed += mDirection * mScrollPeriod;
    if (mReverseScroll)
    {
        // With those numbers the end is reached at 4100 and the turn comes after 4350; on the way
        // back the text is home at 500 and turns at 250. Counting both directions, it rests about
        // one delay at either end.
        const bool pastEnd = mDirection > 0.0f && mElapsed > 1.5f * mScrollDelay + mDuration;
        const bool backAtStart = mDirection < 0.0f && mElapsed <= 0.5f * mScrollDelay;
        if (pastEnd || backAtStart)
            mDirection = -mDirection;
    }
}

void AutoScrollLabel::SetOffset(float x)
{
    // Zero is let through even when nothing needs scrolling, so stopping can still reset a text
    // that has become shorter.
    if (x != 0.0f && !mNeedsScroll)
        return;
    mOffset = x;
    TextDrawable& text = GetTextDrawable();
    const juce::Rectangle<float> bounds = text.GetDrawingBounds();
    // The width grows by what the left edge moves out, 160 for x = −60 in a label of 100, so the
    // right edge stays at the label's.
    text.SetBounds(bounds.withX(x).withWidth(std::max(static_cast<float>(getWidth()) - x, 0.0f)));
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
