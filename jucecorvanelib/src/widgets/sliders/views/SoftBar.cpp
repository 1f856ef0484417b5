// The bar view's attributes, geometry, hover tracking and slots.
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/sliders/SliderAttributeRegistration.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Holds a bar slider's settings, works out where the bar and its value marker lie, and tracks what
// the mouse is over. SetViewAttributes may leave the inner size in pixels;
// UpdateAfterChildrenLoading turns it into a fraction of the component, which GetBarBounds relies
// on. mouseMove uses those bounds and the marker's to choose between the main parameter and a
// feature's, and records the result in mHoverState, which drives the cursor. Slots change colours
// and the span outline at run time and then repaint.
SoftBar::SoftBar(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
    mInnerShadow.mColour = juce::Colour(0xFF000000u);
    mInnerShadow.mIsInner = true;
    mDropShadow.mColour = juce::Colour(0xFF000000u);
    mDropShadow.mIsInner = false;
}

// Used by the XML reader and by the descriptor's parser, so both accept the same three texts.
// Anything else throws, with the tag name in the message.
SoftBar::ShadowPosition SoftBar::ParseShadowPosition(std::string_view text, std::string_view tagName)
{
    if (text == "all")
        return kShadowAll;
    if (text == "foreground")
        return kShadowForeground;
    if (text == "background")
        return kShadowBackground;
    CORVANE_THROW(std::string(tagName) + ": unknown shadow position : '" + std::string(text) + "'");
}

const AttributesDescription& SoftBar::Description()
{
    static const AttributesDescription description = [] {
        using SliderAttributes::AddViewMember;
        // Copies the common slider entries and adds the bar's own; the static local builds the
        // result once, on the first call.
        AttributesDescription d = ISlider::SliderAttributesDescription();
        d.name = "softbar";
        const juce::Colour unset(kUnset);
        AddViewMember(d, "inner-width", AttributeType::kDouble, &SoftBar::mInnerWidth, 1.0);
        AddViewMember(d, "inner-height", AttributeType::kDouble, &SoftBar::mInnerHeight, 1.0);
        AddViewMember(d, "bipolar", AttributeType::kBool, &SoftBar::mBipolar, false);
        AddViewMember(d, "bipolar-equal-thickness", AttributeType::kBool, &SoftBar::mBipolarEqualThickness, false);
        AddViewMember(d, "bar-hover-color", AttributeType::kColour, &SoftBar::mBarHoverColour, unset);
        AddViewMember(d, "center-color", AttributeType::kColour, &SoftBar::mCenterColour, unset);
        AddViewMember(d, "inner-center", AttributeType::kBool, &SoftBar::mInnerCenter, false);
        AddViewMember(d, "center-thickness", AttributeType::kDouble, &SoftBar::mCenterThickness, 1.0);
        AddViewMember(d, "full-position", AttributeType::kBool, &SoftBar::mFullPosition, true);
        AddViewMember(d, "span-thickness", AttributeType::kDouble, &SoftBar::mSpanThickness, 1.0);
        AddViewMember(d, "border-hover-color", AttributeType::kColour, &SoftBar::mBorderHoverColour, unset);
        AddViewMember(d, "hover-behavior", AttributeType::kInt, &SoftBar::mHoverBehavior, 0);
        AddViewMember(d, "reverse-bar-drawing", AttributeType::kBool, &SoftBar::mReverseBarDrawing, false);
        // The positions are described as integers, so their texts need this parser to become enum
        // values.
        const auto parsePosition = [](std::string_view text, std::string_view holder) {
            return AttributeValue(static_cast<int>(ParseShadowPosition(text, holder)));
        };
        AddViewMember(d, "bar-inner-shadow-position", AttributeType::kInt, &SoftBar::mInnerShadowPosition, 0,
                      parsePosition);
        AddViewMember(d, "bar-drop-shadow-position", AttributeType::kInt, &SoftBar::mDropShadowPosition, 0,
                      parsePosition);
        // The accessor casts to a reference, so a holder that is not a SoftBar throws
        // std::bad_cast.
        SliderAttributes::AddShadowAttributes(d, "bar-drop-", [](AttributesHolder& holder) -> ShadowEffect& {
            return dynamic_cast<SoftBar&>(holder).mDropShadow;
        });
        SliderAttributes::AddShadowAttributes(d, "bar-inner-", [](AttributesHolder& holder) -> ShadowEffect& {
            return dynamic_cast<SoftBar&>(holder).mInnerShadow;
        });
        return d;
    }();
    return description;
}

void SoftBar::SetViewAttributes(XmlNode& element, SShared& context)
{
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const auto& numbers = context.GetDoubleConstants();
    // A missing attribute reads as 0, which the size checks below take to mean "not given".
    const auto readInt = [&](std::string_view name) {
        return XMLUtils::TruncateToInt(XMLUtils::GetAttribute<double>(name, node, style, 0.0, numbers, INT_MAX));
    };
    const auto readFloat = [&](std::string_view name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, fallback, numbers, FLT_MAX);
    };
    const auto readBool = [&](std::string_view name, bool fallback) {
        return XMLUtils::GetXmlBoolAttributeOr(name, node, style, fallback);
    };
    // Unlike the other readers this one has no fallback: without the attribute the field keeps its
    // colour.
    const auto readColour = [&](std::string_view name, juce::Colour& field) {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, style))
            field = ZColour::GetColourFromAttribute(attribute, context);
    };
    const auto readPosition = [&](std::string_view name) {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, style);
        const std::string text = attribute == nullptr ? "all" : context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        return ParseShadowPosition(text, XMLUtils::NameOf(element));
    };

    // Kept for SetForegroundGradientColour, which parses colours after loading. The pointer is not
    // owned, so the context has to outlive its use there.
    mContext = &context;
    const int innerWidth = readInt("inner-width");
    const int marginWidth = readInt("margin-width");
    const int innerHeight = readInt("inner-height");
    const int marginHeight = readInt("margin-height");
    // Both attributes set the same field, so giving both is an error rather than a silent choice.
    if (innerWidth != 0 && marginWidth != 0)
        CORVANE_THROW("Can't have both inner-width and margin-width for slider " + getName().toStdString());
    if (innerHeight != 0 && marginHeight != 0)
        CORVANE_THROW("Can't have both inner-height and margin-height for slider " + getName().toStdString());
    // Pixel sizes become fractions once the component has its size.
    if (innerWidth != 0)
        mInnerWidth = static_cast<float>(innerWidth);
    else if (marginWidth != 0)
        mInnerWidth = -static_cast<float>(marginWidth);
    // A margin is stored negative to tell it from a size until the component's extent is known.
    // With neither attribute the field keeps its value.
    if (innerHeight != 0)
        mInnerHeight = static_cast<float>(innerHeight);
    else if (marginHeight != 0)
        mInnerHeight = -static_cast<float>(marginHeight);

    mMarkerSize = readFloat("marker-size", 1.0f);
    mMainParamHandleSize = readFloat("main-param-handle-size", 0.0f);
    mSpanThickness = readFloat("span-thickness", 1.0f);
    mSpanGap = readFloat("span-gap", 0.0f);
    mBipolar = readBool("bipolar", false);
    mBipolarEqualThickness = readBool("bipolar-equal-thickness", false);
    mFullPosition = readBool("full-position", true);
    mInnerCenter = readBool("inner-center", false);
    mCenterThickness = readFloat("center-thickness", 1.0f);
    readColour("bar-hover-color", mBarHoverColour);
    readColour("center-color", mCenterColour);
    readColour("border-hover-color", mBorderHoverColour);
    mHoverBehavior = readInt("hover-behavior");
    mReverseBarDrawing = readBool("reverse-bar-drawing", false);
    mInnerShadowPosition = readPosition("bar-inner-shadow-position");
    mDropShadowPosition = readPosition("bar-drop-shadow-position");
    mInnerShadow.InitFromXML(node, style, context, "bar-inner-");
    mDropShadow.InitFromXML(node, style, context, "bar-drop-");
}

void SoftBar::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    const auto toFraction = [](float& size, int extent) {
        // Values from 0 to 1 count as fractions already and stay as they are, so a converted size
        // is not divided again.
        const bool pixels = size < 0.0f || size > 1.0f;
        if (!pixels)
            return;
        // A component without size at load time would divide by zero.
        if (extent <= 0)
        {
            size = 1.0f;
            return;
        }
        // The order matters: a margin first becomes a size in pixels, which the next test then
        // divides. On an extent of 200 a margin of 10 goes from -10 to 190 and then to 0.95.
        if (size < 0.0f)
            size += static_cast<float>(extent);
        if (size > 1.0f)
            size /= static_cast<float>(extent);
    };
    // Needs the component's final size, because the pixel value is replaced here and can't be
    // converted again for another size.
    toFraction(mInnerWidth, getWidth());
    toFraction(mInnerHeight, getHeight());
}

juce::Rectangle<float> SoftBar::GetBarBounds() const
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const float w = W * mInnerWidth;
    const float h = H * mInnerHeight;
    // Centres the bar, so a margin is the total of both sides: 0.95 of a width of 200 leaves 5
    // pixels left and right.
    return {(W - w) * 0.5f, (H - h) * 0.5f, w, h};
}

// Places a marker of thickness t for a value a from 0 to 1. It travels over the extent less t, so
// it stays inside at both ends: vertically, with a height of 100 and t at 10, a at 0 gives y 90
// and a at 1 gives y 0. The value is turned round because y grows downwards.
juce::Rectangle<float> SoftBar::GetValueMarkerBounds(float a, float t) const
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    // Any other orientation value gives an empty rectangle, which contains no mouse position.
    if (mHorizontal != 0 && mHorizontal != 1)
        return {};
    // The full position spans the whole component across the direction of travel; otherwise the
    // marker stays within the bar.
    if (mFullPosition)
        return IsHorizontal() ? juce::Rectangle<float>{(W - t) * a, 0.0f, t, H}
                              : juce::Rectangle<float>{0.0f, (H - t) * (1.0f - a), W, t};
    const juce::Rectangle<float> b = GetBarBounds();
    return IsHorizontal() ? juce::Rectangle<float>{b.getX() + (b.getWidth() - t) * a, b.getY(), t, b.getHeight()}
                          : juce::Rectangle<float>{b.getX(), b.getY() + (b.getHeight() - t) * (1.0f - a),
                                                   b.getWidth(), t};
}

// -- Hover -------------------------------------------------------------------------

bool SoftBar::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& paramId)
{
    // While the main handle or bar is hovered, the event goes to the main parameter whatever id
    // was passed in. The false result is the same either way.
    if (mHoverState == HoverState::Main)
        paramId = GetMainParamId();
    return false;
}

void SoftBar::mouseMove(const juce::MouseEvent& e)
{
    ISlider::mouseMove(e);
    const int main = GetMainParamId();
    int chosen = main;
    const HoverState stored = mHoverState;
    // Cleared for the call so that HandleMouseEvent can't replace the chosen id with the main one
    // because of the previous hover. The stored state is put back for the comparison at the end.
    mHoverState = HoverState::None;
    ComposedHandleMouseEvent(kMove, e, chosen);
    mHoverState = stored;

    HoverState state = HoverState::None;
    // An unchanged id means that no feature claimed the position, so the bar's own bounds decide
    // between Main and None.
    if (chosen == main)
    {
        const juce::Rectangle<int> bar = GetBarBounds().getSmallestIntegerContainer();
        const juce::Point<int> p = e.getPosition();
        // The right and bottom edges are excluded, as they are for the handle below.
        if (p.x >= bar.getX() && p.x < bar.getRight() && p.y >= bar.getY() && p.y < bar.getBottom())
            state = HoverState::Main;
    }
    else
    {
        state = HoverState::Feature;
        // The main handle wins over a feature beneath it, but only when it has a size and there is
        // a main parameter.
        if (mMainParamHandleSize > 0.0f && main != -1)
        {
            float value = GetParameterController(main).GetValue();
            // The marker is placed by its position on screen, so a reversed slider has to flip the
            // value: 0.2 is looked for at 0.8.
            if (mReverse)
                value = 1.0f - value;
            const juce::Rectangle<float> handle = GetValueMarkerBounds(value, GetScale() * mMainParamHandleSize);
            const juce::Point<float> p = e.position;
            if (p.x >= handle.getX() && p.x < handle.getRight() && p.y >= handle.getY() && p.y < handle.getBottom())
                state = HoverState::Main;
        }
    }
    // When the handle wins, the feature's id is dropped here too, so this id agrees with the hover
    // state.
    mLastMouseParamId = state == HoverState::Main ? main : chosen;
    // UpdateCursor also repaints, so it runs only on a change and not for every mouse move.
    if (state != mHoverState)
    {
        mHoverState = state;
        UpdateCursor();
    }
}

void SoftBar::mouseExit(const juce::MouseEvent& e)
{
    ISlider::mouseExit(e);
    mHoverState = HoverState::None;
    UpdateCursor();
}

void SoftBar::UpdateCursor()
{
    // The resize cursor marks features only; the bar, its handle and a disabled slider keep the
    // normal one.
    const bool resize = mHoverState == HoverState::Feature && !IsDisabledForMouse();
    if (!resize)
        setMouseCursor(juce::MouseCursor::NormalCursor);
    else
        setMouseCursor(IsHorizontal() ? juce::MouseCursor::LeftRightResizeCursor
                                      : juce::MouseCursor::UpDownResizeCursor);
    // mouseMove and mouseExit call this just after setting mHoverState, so the repaint goes with
    // the change of hover.
    Repaint();
}

// -- Slots ----------------------------------------------------------------------------

bool SoftBar::TryRegisterSlot(const std::string& name)
{
    // Each known name binds a handler that captures this component. Other names go to
    // SmartComponent, whose result is returned as it is.
    if (name == "ShowSpanOutline")
        RegisterSlot<void(int)>(name, [this](int v) {
            mShowSpanOutline = v != 0;
            Repaint();
        });
    else if (name == "SetBorderHoverColor")
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            mBorderHoverColour = ColourFromHexString(text);
            Repaint();
        });
    else if (name == "SetCenterColor")
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            mCenterColour = ColourFromHexString(text);
            Repaint();
        });
    else if (name == "SetForegroundGradientColor")
        RegisterSlot<void(const std::string&)>(name,
                                               [this](const std::string& text) { SetForegroundGradientColour(text); });
    else
        return SmartComponent::TryRegisterSlot(name);
    return true;
}

void SoftBar::SetForegroundGradientColour(const std::string& text)
{
    try
    {
        // Parsed into a local first: if the text is bad, the exception leaves the gradient's stops
        // as they were, the error is logged and no repaint follows.
        std::vector<Gradient::Stop> stops = Gradient::ParseColoursAttribute(text, mContext);
        GetForeground().GetOwnGradientForEdit().stops = std::move(stops);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Error on parsing gradient color ", text, " : ", e.what());
        return;
    }
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
