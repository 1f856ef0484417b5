/*
 * Keeps the tension of one segment and passes mouse gestures on to its owner. Press, drag and
 * release leave the tension alone and hand the event over; DragTension works out one step against
 * the distance kept from the step before. A double click sets the tension to zero here and then
 * tells the owner. Both changes pass through SetTension, which clamps them to the owner's limit.
 */
#include "jucecorvanelib/src/widgets/BendableSegment.h"

#include "jucecorvanelib/src/widgets/PointerControl.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kCoarseStep = 50.0f;
constexpr float kFineStep = 500.0f;

// Moves a channel two sevenths of the way to white and truncates: 0 becomes 72, 255 stays 255.
juce::uint8 Lightened(juce::uint8 v)
{
    return static_cast<juce::uint8>(static_cast<int>(255.0f - (255.0f - static_cast<float>(v)) * 5.0f / 7.0f));
}
} // namespace

BendableSegment::BendableSegment(const std::string& name, Owner* owner, int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setBounds(0, 0, 26, 38);
}

void BendableSegment::SetTension(float value)
{
    const float m = mOwner != nullptr ? mOwner->GetMaxTension() : 0.95f;
    mTension = value < -m ? -m : std::min(value, m);
}

void BendableSegment::DragTension(int distance, bool fine)
{
    const float d = static_cast<float>(distance);
    float delta = (mLastDragDistance - d) / (fine ? kFineStep : kCoarseStep);
    // Stored even when SetTension clamps the result, so a drag that turns back at the limit takes
    // effect at once.
    mLastDragDistance = d;
    // Smaller y is higher on screen: a segment that descends to its next point bends the other way
    // for the same drag.
    if (mOwner != nullptr && mOwner->GetPointY(mIndex) < mOwner->GetPointY(mIndex + 1))
        delta = -delta;
    const float t = mTension;
    // Steps are even in log(1 + |t|), mirrored below zero. From 0, a delta of -0.2 (10 coarse
    // pixels down) gives about 0.22, a delta of 0.2 about -0.18.
    const float next = t >= 0.0f ? std::expm1(std::log(t + 1.0f) - delta) : -std::expm1(std::log(1.0f - t) + delta);
    SetTension(next);
}

void BendableSegment::mouseEnter(const juce::MouseEvent&)
{
    mPointerOver = true;
    Repaint();
}

void BendableSegment::mouseExit(const juce::MouseEvent&)
{
    mPointerOver = false;
    Repaint();
}

void BendableSegment::mouseDown(const juce::MouseEvent& e)
{
    // The base handler may run code that deletes this component, so members are used only after
    // the check.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr)
        return;
    // The pointer may travel past the screen's edge while the button is held.
    PointerControl::Get().SetUnboundedMovement(e, true);
    mLastDragDistance = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    if (mOwner != nullptr)
        mOwner->OnSegmentMouseDown(*this, mIndex, e.getPosition(), e);
}

void BendableSegment::mouseDrag(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(e);
    if (self != nullptr && mOwner != nullptr)
        mOwner->OnSegmentDragged(*this, mIndex, e.getPosition(), e);
}

void BendableSegment::mouseUp(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseUp(e);
    if (self == nullptr)
        return;
    PointerControl::Get().RestorePosition(*this, e, getScreenBounds().getCentre());
    if (mOwner != nullptr)
        mOwner->OnSegmentMouseUp(*this, mIndex, e.getPosition(), e);
}

void BendableSegment::mouseDoubleClick(const juce::MouseEvent&)
{
    SetTension(0.0f);
    if (mOwner == nullptr)
        return;
    // mOwner and mIndex are read again after this call and the next, so the segment must outlive
    // both.
    mOwner->OnTensionChanged(mIndex);
    mOwner->UpdateSegment(mIndex);
    mOwner->OnTensionReset(mIndex, true);
}

void BendableSegment::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const juce::Colour light = juce::Colour(Lightened(colour.getRed()), Lightened(colour.getGreen()),
                                            Lightened(colour.getBlue()), colour.getAlpha());
    // Sizes scale with the width alone: at 26 the dot is 7.5 pixels wide and the arrows start 7
    // from the centre.
    const float dot = 0.28846154f * w;
    g.setColour(light);
    g.fillEllipse(cx - dot / 2.0f, cy - dot / 2.0f, dot, dot);
    if (showOnlyOnHover && !(mPointerOver || IsHovered()))
        return;

    const float gap = 0.26923078f * w;
    const float length = 0.225f * w;
    const float halfBase = 0.125f * w;
    juce::Path arrows;
    arrows.addTriangle(cx, cy + gap + length, cx - halfBase, cy + gap, cx + halfBase, cy + gap);
    arrows.addTriangle(cx, cy - gap - length, cx - halfBase, cy - gap, cx + halfBase, cy - gap);
    g.setColour(colour);
    g.fillPath(arrows);
}

} // namespace Corvane::JuceCorvaneLib
