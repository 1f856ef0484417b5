/*
 * Drags and resets change one pair, mStart and mEnd, and Draw maps that window onto the
 * component's full width; the component's own bounds are never touched. Changes made here end in
 * Emit and a repaint, whereas NewZoom stores the pair and only repaints, so two connected widgets
 * do not keep answering each other. mouseDown must precede mouseDrag, since it sets the last
 * pointer position and the anchor ratio that the drag works from.
 */
#include "jucecorvanelib/src/widgets/rulers/ZoomRuler.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"
#include "jucecorvanelib/src/widgets/rulers/RulerScale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<ZoomRuler> ZoomRuler::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    auto ruler = std::make_unique<ZoomRuler>(name);
    ruler->SetMaxValue(
        static_cast<float>(XMLUtils::GetAttribute<double>("max-value", &node, style, 10.0, constants, DBL_MAX)));
    ruler->SetMaxZoomFactor(XMLUtils::GetAttribute<double>("max-zoom-factor", &node, style, 512.0, constants, DBL_MAX));
    ruler->SetDisplayMouse(XMLUtils::GetBoolAttributeOr("display-mouse", &node, style, false, constants));
    return ruler;
}

ZoomRuler::ZoomRuler(const std::string& name) : SmartComponent(name)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    RegisterSignal("ZoomChanged", &mZoomChanged);
    RegisterSlot<void()>("ResetZoom", [this] { ResetZoom(); });
    RegisterSlot<void(double, double)>("NewZoom", [this](double visible, double start) { NewZoom(visible, start); });
    RegisterSlot<void(double)>("SetMaxValue", [this](double value) { SetMaxValue(static_cast<float>(value)); });
    RegisterSlot<void(int)>("SetMaxValueInt", [this](int value) { SetMaxValue(static_cast<float>(value)); });
}

ZoomRuler::~ZoomRuler() = default;

// The window is held in fractions, so a new range needs only a repaint.
void ZoomRuler::SetMaxValue(float value)
{
    mMaxValue = value;
    repaint();
}

// The limit acts only while a drag zooms; a window received through NewZoom may be narrower.
void ZoomRuler::SetMaxZoomFactor(double factor)
{
    mMinVisible = factor > 0.0 ? 1.0 / factor : 1.0;
}

// Both values pass through float although the signal carries doubles, so a receiver may see
// slightly rounded fractions.
void ZoomRuler::Emit()
{
    mZoomChanged(static_cast<float>(mEnd - mStart), static_cast<float>(mStart));
}

void ZoomRuler::ResetZoom()
{
    mStart = 0.0;
    mEnd = 1.0;
    Emit();
    repaint();
}

void ZoomRuler::NewZoom(double visible, double start)
{
    // Kept unclamped as given; only a pair that shows nothing is refused.
    if (!std::isfinite(visible) || !std::isfinite(start) || !(visible > 0.0))
        return;
    mStart = start;
    // If a pair arrives in the middle of a drag, the rest of that drag zooms around the window's
    // left edge.
    mAnchorRatio = 0.0;
    mEnd = start + visible;
    repaint();
}

void ZoomRuler::UpdateAfterChildrenLoading()
{
    ResetZoom();
}

void ZoomRuler::InitAfterAllGUILoaded()
{
    // Repeats the announcement made while loading, for slots connected since then.
    Emit();
    repaint();
}

void ZoomRuler::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    repaint();
}

void ZoomRuler::mouseDown(const juce::MouseEvent& e)
{
    mLastX = e.getPosition().x;
    mLastY = e.getPosition().y;
    mAnchorRatio = getWidth() > 0 ? static_cast<double>(mLastX) / getWidth() : 0.0;
    if (!mDisplayMouse)
        PointerControl::Get().SetUnboundedMovement(e, true);
}

void ZoomRuler::mouseDrag(const juce::MouseEvent& e)
{
    const int x = e.getPosition().x;
    const int y = e.getPosition().y;
    // Reversed on purpose: dragging right pulls the content along and so moves the window towards
    // the start.
    const int back = mLastX - x;
    const int dy = y - mLastY;
    mLastX = x;
    mLastY = y;
    if (std::abs(back) > std::abs(dy))
    {
        if (getWidth() <= 0)
            return;
        // Pixels are scaled by the window's size: 100 of 1000 pixels in a window of 0.25 move it
        // by 0.025. Both ends get the same clamped g, which keeps the window's size; if the two
        // limits conflict, the start limit wins because it is applied last.
        double g = static_cast<double>(back) / getWidth() * (mEnd - mStart);
        g = std::min(g, 1.0 - mEnd);
        g = std::max(g, -mStart);
        mEnd += g;
        mStart += g;
    }
    else
    {
        // A step of 100 pixels or more upwards would make the factor zero or negative and is
        // dropped.
        const double z = 1.0 + 0.01 * dy;
        if (z <= 0.0)
            return;
        // Each side of the anchor shrinks by z, so the pressed point keeps its place. From 0..1
        // with a ratio of 0.25 and z = 2, the anchor is 0.25 and the window becomes 0.125..0.625.
        // The minimum is split by the same ratio, so the two sides together never fall below
        // mMinVisible before the ends are clamped to 0 and 1.
        const double a = (mEnd - mStart) * mAnchorRatio;
        const double anchor = mStart + a;
        double start = anchor - std::max(a / z, mMinVisible * mAnchorRatio);
        if (!(start > 0.0))
            start = 0.0;
        double end = anchor + std::max((mEnd - anchor) / z, (1.0 - mAnchorRatio) * mMinVisible);
        if (end >= 1.0)
            end = 1.0;
        mStart = start;
        mEnd = end;
    }
    Emit();
    repaint();
}

void ZoomRuler::mouseUp(const juce::MouseEvent& e)
{
    if (!mDisplayMouse)
        PointerControl::Get().RestorePosition(*this, e, e.getMouseDownScreenPosition());
}

void ZoomRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    ResetZoom();
}

void ZoomRuler::Draw(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(GetBackground().GetInheritedColour());
    g.fillRect(0, 0, w, h);
    // An empty window or range would divide by zero in p; the background is still painted.
    if (mMaxValue == 0.0f || mStart == mEnd)
        return;
    g.setColour(GetForeground().GetInheritedColour());
    const juce::Font font = GetTextDrawable().GetInheritedFont().withHeight(GetTextDrawable().GetInheritedFontSize());
    g.setFont(font);
    // Pixels per unit of the visible part: 1000 pixels for a quarter of a range of 10 give 400.
    const float p = static_cast<float>(w) / (static_cast<float>(mEnd - mStart) * mMaxValue);
    const int quarter = h / 4;
    const int labelHeight = static_cast<int>(font.getHeight() * 1.5f);
    const int labelWidth =
        static_cast<int>(std::ceil(font.getStringWidthFloat(RulerScale::WidestLabelText(mMaxValue))));
    const RulerScale::TickIntervals intervals = RulerScale::ChooseIntervals(
        RulerScale::DefaultTickIntervals(), static_cast<float>(labelWidth), p);
    const float lo = static_cast<float>(static_cast<double>(mMaxValue) * mStart);
    const float hi = static_cast<float>(static_cast<double>(mMaxValue) * mEnd);
    const int minorLength = static_cast<int>(static_cast<double>(quarter) * 0.6);
    const float last = std::ceil(hi);
    // Starts at or below the window's first value and skips what lies outside it.
    for (float d = std::floor(lo); d <= last; d += intervals.minor)
    {
        if (d >= lo && d <= hi)
        {
            const int x = static_cast<int>((d - lo) * p);
            int length = quarter;
            // Unlabelled minor ticks occur only with sparse intervals, at 0.6 of the full length;
            // otherwise each drawn tick is full and labelled.
            if (intervals.sparse && std::fmod(d, intervals.major) != 0.0f)
                length = minorLength;
            else
                g.drawFittedText(RulerScale::FormatLabel(d),
                                 juce::Rectangle<int>(x - labelWidth / 2, quarter, labelWidth,
                                                      std::min(h - quarter, labelHeight)),
                                 juce::Justification::centred, 1);
            if (length > 0)
                g.fillRect(x, 0, 1, length);
        }
        // For large floats a small step can be lost in rounding, as 16777216 + 1 stays 16777216;
        // without this exit the loop would never end.
        if (d + intervals.minor == d)
            break;
    }
}

} // namespace Corvane::JuceCorvaneLib
