#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

/** A jack that holds a count of stacked cables and can draw a highlight
    ring around itself. GUI thread only. */
class IStackableCableIO
{
public:
    virtual ~IStackableCableIO();

    /** Takes one more cable; its position in the stack. */
    virtual int Stack() = 0;
    /** Releases one cable. */
    virtual void Unstack() = 0;
    /** Whether one more cable can be taken. */
    virtual bool CanStack() const = 0;
    virtual int GetStackSize() const = 0;

    bool IsRingShown() const { return mShown; }
    void SetRingShown(bool shown) { mShown = shown; }
    bool IsRingHighlighted() const { return mHighlighted; }
    void SetRingHighlighted(bool highlighted) { mHighlighted = highlighted; }

    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    void SetHighlightColour(juce::Colour colour) { mHighlightColour = colour; }

protected:
    explicit IStackableCableIO(juce::Colour highlightColour) : mHighlightColour(highlightColour) {}

    /** The ring, two thirds of the smaller side across, centred on a jack
        of the given size; nothing unless shown. */
    void DrawHighlightRing(juce::Graphics& g, int width, int height) const;

private:
    bool mShown = false;
    bool mHighlighted = false;
    juce::Colour mHighlightColour;
};

} // namespace Corvane::JuceCorvaneLib
