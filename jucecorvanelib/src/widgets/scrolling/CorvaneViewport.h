#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <set>

namespace Corvane::JuceCorvaneLib
{

/** The toolkit's viewport with listeners of its visible area, a wheel rule
    that hands what it does not use to its parent, and optional spans that
    lay a scroll bar over part of its side instead of the whole side.
    Message thread only. */
class CorvaneViewport : public juce::Viewport
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnVisibleAreaChanged(const juce::Rectangle<int>& area) = 0;
    };

    explicit CorvaneViewport(const juce::String& name);
    ~CorvaneViewport() override;

    CorvaneViewport(const CorvaneViewport&) = delete;
    CorvaneViewport& operator=(const CorvaneViewport&) = delete;

    /** Not owned; a listener joins once. */
    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }

    /** The toolkit's setScrollBarsShown, keeping the flags it does not let
        read back. Recomputes the layout only when a show flag changed. */
    void SetScrollBarsShown(bool vertical, bool horizontal, bool verticalWithoutBar, bool horizontalWithoutBar);
    void SetSingleStepSizes(int stepX, int stepY);
    /** Above 0 a custom thickness; else the look and feel's default. */
    void SetScrollBarThickness(int thickness);
    bool HasCustomScrollBarThickness() const { return mCustomThickness; }
    int GetSingleStepX() const { return mSingleStepX; }
    int GetSingleStepY() const { return mSingleStepY; }
    bool CanScrollVerticallyWithoutBar() const { return mVerticalWithoutBar; }
    bool CanScrollHorizontallyWithoutBar() const { return mHorizontalWithoutBar; }

    /** Spans in pixels of the viewport: from the top for the vertical bar,
        from the left for the horizontal one. */
    void SetVerticalScrollBarSpan(int start, int length);
    void SetHorizontalScrollBarSpan(int start, int length);
    /** Lays the bars again over their spans. */
    void PlaceScrollBars();

    /** The content position a view position gives, clamped as the toolkit
        clamps setViewPosition; (0, 0) without content. */
    juce::Point<int> ViewPositionToContentPosition(juce::Point<int> position) const;

    /** Scrolls by the deltas it can use and clears them in details; true
        when it scrolled. */
    bool UseMouseWheelMove(const juce::MouseEvent& e, juce::MouseWheelDetails& details);

    void visibleAreaChanged(const juce::Rectangle<int>& area) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    void lookAndFeelChanged() override;

private:
    std::set<IListener*> mListeners;
    std::optional<int> mVerticalSpanStart;
    std::optional<int> mVerticalSpanLength;
    std::optional<int> mHorizontalSpanStart;
    std::optional<int> mHorizontalSpanLength;
    int mSingleStepX = 16;
    int mSingleStepY = 16;
    bool mVerticalWithoutBar = false;
    bool mHorizontalWithoutBar = false;
    bool mCustomThickness = false;
};

} // namespace Corvane::JuceCorvaneLib
