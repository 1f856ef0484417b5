// The knob's construction, geometry, mouse zones, hit test and slots.
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "jucecorvanelib/src/graphics/HexColour.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SoftKnob::SoftKnob(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                   const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
    // The three shadows start opaque black, and the ring's inner one is the one flagged as inner
    // here. ReadOutlineAndShadowAttributes hands the same objects to the XML readers later.
    mRingInnerShadow.mColour = juce::Colour(0xFF000000u);
    mRingInnerShadow.mIsInner = true;
    mRingDropShadow.mColour = juce::Colour(0xFF000000u);
    mCenterValueDropShadow.mColour = juce::Colour(0xFF000000u);
    // The inner outline starts with its gradient on while the other two keep the struct's false.
    // The XML reader and the descriptor repeat this split, so all three places have to change
    // together.
    mOutlines[kInnerOutline].gradient = true;
    // The default icon is the single private-use character U+E913, stored as UTF-8. The
    // descriptor's default for "center-value-icon-text" builds the same string.
    mCenterValueIconText = juce::String::charToString(static_cast<juce::juce_wchar>(0xE913)).toStdString();
    mCenterTextFont = "Corvane.ttf";
}

SoftKnob::~SoftKnob() = default;

// -- Geometry ---------------------------------------------------------------------

SoftKnob::Geometry SoftKnob::GetGeometry() const
{
    const int w = getWidth();
    const int h = getHeight();
    Geometry geometry;
    geometry.centre = {static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f};
    // The halves are integer divisions, so an odd size loses half a pixel here but not in the
    // centre point: 101 x 80 gives a centre of (50.5, 40) and a half size of 40.
    geometry.halfSize = static_cast<float>(std::min(w / 2, h / 2));
    float radius = mRadius;
    float ring = mRingThickness;
    float centre = mCenterSize;
    if (mHoverAnimation)
    {
        // Linear blend between the resting and the hovered sizes. With a = 0.25, a radius of 0.8
        // and a hover radius of 1.0 the result is 0.75 * 0.8 + 0.25 * 1.0 = 0.85.
        const float a = std::clamp(mHoverAmount, 0.0f, 1.0f);
        radius = (1.0f - a) * mRadius + a * mHoverRadius;
        ring = (1.0f - a) * mRingThickness + a * mHoverRingThickness;
        centre = (1.0f - a) * mCenterSize + a * mHoverCenterSize;
    }
    else if (CountsAsHovered())
    {
        radius = mHoverRadius;
        ring = mHoverRingThickness;
        centre = mHoverCenterSize;
    }
    // The radius alone becomes pixels; ring and centre size stay fractions of it, so callers
    // multiply them by the radius themselves.
    geometry.radius = radius * geometry.halfSize;
    geometry.ring = ring;
    geometry.centreSize = centre;
    return geometry;
}

float SoftKnob::AngleOf(float value) const
{
    // With both angles at 2.67, value 0 gives -2.67, value 0.5 gives 0 (straight up) and value 1
    // gives +2.67. The value isn't clamped here.
    return value * (mAngle + mLeftAngle) - mLeftAngle;
}

float SoftKnob::ClampAngle(float angle) const
{
    // The inner max keeps the upper bound from dropping below the lower one, since std::clamp is
    // undefined for crossed bounds.
    return std::clamp(angle, -mLeftAngle, std::max(-mLeftAngle, mAngle));
}

juce::Point<float> SoftKnob::PointAt(float angle, float radius) const
{
    const juce::Point<float> centre{static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f};
    // Sine goes with x and cosine is subtracted from y because angles start at 12 o'clock and
    // screen y grows downwards: angle 0 lies above the centre, pi / 2 to its right.
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

juce::Rectangle<float> SoftKnob::GetValueMarkerBounds(float value, float size) const
{
    const juce::Point<float> p = PointAt(AngleOf(std::clamp(value, 0.0f, 1.0f)), 0.8f * GetGeometry().radius);
    return {p.x - size / 2.0f, p.y - size / 2.0f, size, size};
}

bool SoftKnob::IsFullCircle() const
{
    constexpr float kPi = juce::MathConstants<float>::pi;
    return std::abs(mAngle - kPi) <= 0.001f && std::abs(mLeftAngle - kPi) <= 0.001f;
}

// -- State ----------------------------------------------------------------------------

void SoftKnob::UpdateHasCenter()
{
    // One colour out of the three is enough to give the knob a centre, and with it the mouse
    // zones. The test is for the exact kNotSet value, so another fully transparent colour still
    // counts as set.
    mHasCenter = !IsNotSet(mCenterColour) || !IsNotSet(mCenterHoverColour) || !IsNotSet(mCenterValueColour);
}

bool SoftKnob::CountsAsHovered() const
{
    // A drag keeps the hovered look even when the pointer has left the knob.
    return IsHovered() || mMouseDragged;
}

float SoftKnob::GetPaintedValue() const
{
    if (GetParamCount() == 0)
        return 0.0f;
    return std::clamp(GetDisplayedValue(GetPaintedParamId()), 0.0f, 1.0f);
}

juce::Colour SoftKnob::GetMidiOverlayColour()
{
    if (GetParamCount() == 0)
        return juce::Colour(kNotSet);
    return GetMidiAssignable(GetPaintedParamId()).GetMidiAssignOverlayColour();
}

juce::Colour SoftKnob::GetHoverOverlayColour() const
{
    const FilledDrawable& hover = mHoverDrawable.GetBackground();
    return hover.HasOwnColour() ? hover.GetInheritedColour() : juce::Colour(kNotSet);
}

juce::Colour SoftKnob::WithDisabledColour(juce::Colour colour) const
{
    const juce::Colour disabled = GetDisableColour();
    if (!IsDisabled() || disabled.getAlpha() == 0)
        return colour;
    return colour.getAlpha() == 0 ? disabled : Over(disabled, colour);
}

juce::Colour SoftKnob::Over(juce::Colour a, juce::Colour b)
{
    if (a.getAlpha() == 0)
        return b;
    return b.overlaidWith(a);
}

// -- Mouse ----------------------------------------------------------------------------

bool SoftKnob::ViewHitTest(int x, int y)
{
    if (!ISlider::ViewHitTest(x, y))
        return false;
    // A radius of zero or less switches the circular test off, leaving the base class's answer.
    if (mHittestRadius <= 0.0f)
        return true;
    const float dx = static_cast<float>(x) - static_cast<float>(getWidth()) / 2.0f;
    const float dy = static_cast<float>(y) - static_cast<float>(getHeight()) / 2.0f;
    // The distance is rounded down before the comparison, which admits up to a pixel more: at a
    // limit of 20, a point 20.9 away still hits.
    const float distance = std::floor(std::sqrt(dx * dx + dy * dy));
    const float limit =
        mHittestRadius * std::min(static_cast<float>(getWidth()) * 0.5f, static_cast<float>(getHeight()) * 0.5f);
    return distance <= limit;
}

void SoftKnob::mouseMove(const juce::MouseEvent& e)
{
    ISlider::mouseMove(e);
    if (!mHasCenter)
        return;
    const int mainId = GetMainParamId();
    const MouseZone before = mMouseZone;
    int id = mainId;
    // The zone is cleared while the features are asked. Left at Center, HandleMouseEvent would
    // turn any claimed id back into the main one and FeaturesHandleMouse could keep the features
    // out, so the pointer could never get from the centre to the ring.
    mMouseZone = MouseZone::None;
    ComposedHandleMouseEvent(kMove, e, id);
    // Restored so that the comparison further down sees the zone from before this move and can
    // detect a change.
    mMouseZone = before;

    MouseZone zone = MouseZone::None;
    if (id == mainId)
        mLastMouseParamId = mainId;
    else
    {
        const Geometry geometry = GetGeometry();
        const float x = e.position.x;
        const float y = e.position.y;
        const float dx = x - static_cast<float>(getWidth()) / 2.0f;
        // Flipped so that up is positive; atan2(dx, dy) then yields the knob's own clockwise angle
        // from 12 o'clock.
        const float dy = static_cast<float>(getHeight()) / 2.0f - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dx, dy);
        // The border lies halfway between the ring's inner edge and the disc's edge. For R = 40,
        // ring 0.4 and centre 0.5 that is (24 + 20) / 2 = 22 pixels.
        const float threshold =
            (geometry.radius * (1.0f - geometry.ring) + geometry.centreSize * geometry.radius) / 2.0f;
        // The ring zone reaches 0.1 radians past the angle. A claimed point beyond that, or nearer
        // than the threshold, counts as centre and targets the main parameter.
        if (distance >= threshold && std::abs(angle) <= mAngle + 0.1f)
        {
            zone = MouseZone::Ring;
            mLastMouseParamId = id;
        }
        else
        {
            zone = MouseZone::Center;
            mLastMouseParamId = mainId;
        }
    }
    if (zone == mMouseZone)
        return;
    mMouseZone = zone;
    setMouseCursor(zone == MouseZone::Ring && !IsDisabledForMouse() ? juce::MouseCursor::UpDownResizeCursor
                                                                     : juce::MouseCursor::NormalCursor);
    Repaint();
}

void SoftKnob::mouseEnter(const juce::MouseEvent& e)
{
    ISlider::mouseEnter(e);
    if (!mHasCenter)
        return;
    // A repaint on entering is skipped when the hover settings compared here wouldn't change the
    // picture.
    const bool sameLook = mCenterHoverColour == mCenterColour && mCenterHoverShadow == mCenterShadow &&
                          mShadowHoverColour == mShadowColour && IsNotSet(mRingHoverColour);
    if (!sameLook)
        Repaint();
}

void SoftKnob::mouseExit(const juce::MouseEvent& e)
{
    ISlider::mouseExit(e);
    if (!mHasCenter)
        return;
    mMouseZone = MouseZone::None;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Repaint();
}

bool SoftKnob::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& paramId)
{
    // The return value is false either way; the effect is the rewritten id, which sends gestures
    // in the centre to the main parameter.
    if (mHasCenter && mMouseZone == MouseZone::Center)
        paramId = GetMainParamId();
    return false;
}

bool SoftKnob::FeaturesHandleMouse() const
{
    // Features lose the mouse in one case: the pointer is in the centre zone of a knob that has a
    // centre and doesn't let features intercept it.
    return mFeaturesInterceptCenter || !mHasCenter || mMouseZone != MouseZone::Center;
}

bool SoftKnob::IsFeatureHovered() const
{
    return !IsDisabledForMouse() && mMouseZone == MouseZone::Ring;
}

// -- Slots ------------------------------------------------------------------------------

bool SoftKnob::TryRegisterSlot(const std::string& name)
{
    // The name is captured by reference because this helper runs within the call. The inner lambda
    // outlives it and therefore holds its own copy of apply.
    const auto colourSlot = [this, &name](auto apply) {
        RegisterSlot<void(const std::string&)>(name, [this, apply](const std::string& text) {
            apply(ColourFromHexString(text));
            Repaint();
        });
        return true;
    };
    if (name == "SetBorderHoverColor")
        return colourSlot([this](juce::Colour c) { mBorderHoverColour = c; });
    if (name == "SetCenterValueColor")
        return colourSlot([this](juce::Colour c) {
            // The slot overwrites the min and max colours too, so a range set up in the XML
            // collapses to one colour.
            mCenterValueColour = c;
            mCenterValueMaxColour = c;
            mCenterValueMinColour = c;
        });
    if (name == "SetCenterOuterOutlineColor")
        return colourSlot([this](juce::Colour c) { mOutlines[kOuterOutline].colour = c; });
    if (name == "SetCenterOuterOutlineHoverColor")
        return colourSlot([this](juce::Colour c) { mOutlines[kOuterOutline].hoverColour = c; });
    if (name == "SetCenterTextColor")
        return colourSlot([this](juce::Colour c) { mCenterTextColour = c; });
    if (name == "SetRingHoverColor")
        return colourSlot([this](juce::Colour c) { mRingHoverColour = c; });
    if (name == "ShowSpanOutline")
    {
        RegisterSlot<void(int)>(name, [this](int on) {
            mShowSpanOutline = on != 0;
            Repaint();
        });
        return true;
    }
    if (name == "SetCenterText")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            mCenterText = text;
            Repaint();
        });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
