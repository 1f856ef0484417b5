/*
 * Adds to the toolkit's viewport scroll bars with a start and length of their own, listeners for
 * the visible area, and wheel handling that passes unused movement to the parent. The toolkit
 * places the bars itself, so the overrides for size, content and look-and-feel changes let it
 * finish and then call PlaceScrollBars to put the chosen spans back.
 */
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"

#include <algorithm>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Wheel delta to pixels: at least one pixel each way, then truncated. */
int WheelPixels(float delta, int step)
{
    if (delta == 0.0f)
        return 0;
    // With a step of 16, a delta of 0.1 gives 22.4 and so 22 pixels, while 0.002 gives 0.448 and
    // is raised to 1, so slow movements still scroll.
    float v = delta * 14.0f * static_cast<float>(step);
    if (v > 0.0f && v < 1.0f)
        v = 1.0f;
    else if (v < 0.0f && v > -1.0f)
        v = -1.0f;
    return static_cast<int>(v);
}
} // namespace

CorvaneViewport::CorvaneViewport(const juce::String& name) : juce::Viewport(name) {}

CorvaneViewport::~CorvaneViewport() = default;

void CorvaneViewport::SetScrollBarsShown(bool vertical, bool horizontal, bool verticalWithoutBar,
                                         bool horizontalWithoutBar)
{
    // Kept for the wheel handling, which may scroll a direction whose bar is not visible.
    mVerticalWithoutBar = verticalWithoutBar;
    mHorizontalWithoutBar = horizontalWithoutBar;
    // The toolkit lays out again only when a show flag changes.
    setScrollBarsShown(vertical, horizontal, verticalWithoutBar, horizontalWithoutBar);
    PlaceScrollBars();
}

void CorvaneViewport::SetSingleStepSizes(int stepX, int stepY)
{
    mSingleStepX = stepX;
    mSingleStepY = stepY;
    setSingleStepSizes(stepX, stepY);
}

void CorvaneViewport::SetScrollBarThickness(int thickness)
{
    mCustomThickness = thickness > 0;
    setScrollBarThickness(thickness);
    PlaceScrollBars();
}

void CorvaneViewport::SetVerticalScrollBarSpan(int start, int length)
{
    mVerticalSpanStart = start;
    mVerticalSpanLength = length;
    PlaceScrollBars();
}

void CorvaneViewport::SetHorizontalScrollBarSpan(int start, int length)
{
    mHorizontalSpanStart = start;
    mHorizontalSpanLength = length;
    PlaceScrollBars();
}

void CorvaneViewport::PlaceScrollBars()
{
    juce::ScrollBar& vertical = getVerticalScrollBar();
    // Start and length are independent: whichever is unset keeps the toolkit's value. A start of 0
    // counts as set, because the test is for presence.
    if (mVerticalSpanStart || mVerticalSpanLength)
        vertical.setBounds(vertical.getX(), mVerticalSpanStart.value_or(vertical.getY()), vertical.getWidth(),
                           mVerticalSpanLength.value_or(vertical.getHeight()));
    juce::ScrollBar& horizontal = getHorizontalScrollBar();
    if (mHorizontalSpanStart || mHorizontalSpanLength)
        horizontal.setBounds(mHorizontalSpanStart.value_or(horizontal.getX()), horizontal.getY(),
                             mHorizontalSpanLength.value_or(horizontal.getWidth()), horizontal.getHeight());
}

// Gives the top-left the content would take for a view position, so its coordinates before the
// transform is undone are zero or negative.
juce::Point<int> CorvaneViewport::ViewPositionToContentPosition(juce::Point<int> position) const
{
    const juce::Component* content = getViewedComponent();
    if (content == nullptr)
        return {};
    const int holderWidth = getMaximumVisibleWidth();
    const int holderHeight = getMaximumVisibleHeight();
    const juce::Rectangle<int> bounds =
        content->getParentComponent()->getLocalArea(content, content->getLocalBounds());
    // For a holder of 100 and content of 300, position 250 is limited to −200. Content smaller
    // than the holder stays at 0, as does a negative position.
    const juce::Point<int> p(std::max(std::min(0, holderWidth - bounds.getWidth()), std::min(0, -position.x)),
                             std::max(std::min(0, holderHeight - bounds.getHeight()), std::min(0, -position.y)));
    // The limits were worked out on the transformed size; content drawn at double scale therefore
    // turns −200 into −100.
    return p.transformedBy(content->getTransform().inverted());
}

void CorvaneViewport::visibleAreaChanged(const juce::Rectangle<int>& area)
{
    PlaceScrollBars();
    // A listener may leave the set while it is told.
    const std::vector<IListener*> listeners(mListeners.begin(), mListeners.end());
    // The loop runs over a copy, and the lookup skips a listener that an earlier one has removed.
    // One added meanwhile is first told of the next change.
    for (IListener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->OnVisibleAreaChanged(area);
}

void CorvaneViewport::resized()
{
    juce::Viewport::resized();
    PlaceScrollBars();
}

void CorvaneViewport::componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized)
{
    juce::Viewport::componentMovedOrResized(component, wasMoved, wasResized);
    PlaceScrollBars();
}

void CorvaneViewport::lookAndFeelChanged()
{
    juce::Viewport::lookAndFeelChanged();
    PlaceScrollBars();
}

void CorvaneViewport::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A copy, because UseMouseWheelMove sets to zero the deltas it uses; what is left goes to the
    // parent in the parent's coordinates.
    juce::MouseWheelDetails rest = wheel;
    UseMouseWheelMove(e, rest);
    if ((rest.deltaX != 0.0f || rest.deltaY != 0.0f) && getParentComponent() != nullptr)
        getParentComponent()->mouseWheelMove(e.getEventRelativeTo(getParentComponent()), rest);
}

bool CorvaneViewport::UseMouseWheelMove(const juce::MouseEvent& e, juce::MouseWheelDetails& details)
{
    // The deltas stay untouched here, so the parent receives the whole movement.
    if (e.mods.isAltDown() || e.mods.isCtrlDown())
        return false;
    const bool canVertical = mVerticalWithoutBar || getVerticalScrollBar().isVisible();
    const bool canHorizontal = mHorizontalWithoutBar || getHorizontalScrollBar().isVisible();
    if (!canVertical && !canHorizontal)
        return false;

    const int dx = WheelPixels(details.deltaX, mSingleStepX);
    const int dy = WheelPixels(details.deltaY, mSingleStepY);
    const bool shift = e.mods.isShiftDown();
    juce::Point<int> position = getViewPosition();

    const auto horizontalRule = [&] {
        // Shift turns the vertical wheel sideways, and then both deltas count as used. Without it,
        // a vertical part is left for the parent.
        position.x -= shift ? dy : dx;
        details.deltaX = 0.0f;
        if (shift)
            details.deltaY = 0.0f;
    };
    if (dx != 0 && dy != 0)
    {
        if (canVertical && canHorizontal)
        {
            position -= {dx, dy};
            details.deltaX = 0.0f;
            details.deltaY = 0.0f;
        }
        else if (canHorizontal)
        {
            horizontalRule();
        }
        else
        {
            // Only the vertical direction can scroll here, so deltaX is kept for the parent.
            position.y -= dy;
            details.deltaY = 0.0f;
        }
    }
    else if (canHorizontal && (dx != 0 || shift))
    {
        horizontalRule();
    }
    else if (canVertical && dy != 0)
    {
        // A positive delta moves towards the start: 22 pixels take y from 100 to 78.
        position.y -= dy;
        details.deltaY = 0.0f;
    }

    if (position == getViewPosition())
        return false;
    // The toolkit limits the position to the content, so the value passed may lie beyond its
    // edges.
    setViewPosition(position);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
