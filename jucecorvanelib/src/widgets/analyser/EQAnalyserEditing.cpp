// EQSpectrum: picking, dragging and resetting the control points, and the
// hover records of the edited point.
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

namespace
{
int RoundHalfEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Values from a drag beyond the range would not reach a parameter anyway.
double Unit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}
} // namespace

int EQSpectrum::FindControlPoint() const
{
    const int count = GetControlPointCount();
    for (int n = 0; n < count; ++n)
    {
        // The low-pass point of simple-hp-lp wins when both are near.
        const int i = mType == kSimpleHpLp ? count - 1 - n : n;
        if (IsMouseOverControlPoint(GetControlPointPosition(i)))
            return i;
    }
    return -1;
}

void EQSpectrum::mouseMove(const juce::MouseEvent& event)
{
    mMouseX = event.x;
    mMouseY = event.y;
    PublishEQDrawState();
    TriggerOpenGLRepaint();
}

void EQSpectrum::mouseDown(const juce::MouseEvent& event)
{
    mMouseX = RoundHalfEven(event.mouseDownPosition.x);
    mMouseY = RoundHalfEven(event.mouseDownPosition.y);
    const int hit = FindControlPoint();
    if (hit >= 0)
    {
        const juce::Point<float> p = GetControlPointPosition(hit);
        mDragged = mEditedBand = hit;
        mDragX = static_cast<int>(p.x) - mMouseX;
        mDragY = getHeight() - mMouseY - static_cast<int>(p.y);
    }
    else
    {
        mDragged = -1;
        mDragX = mDragY = 0;
    }
    if (mEditedBand >= 0 && mEditedBandId >= 0)
        SetParamNormValue(mEditedBandId,
                          mType == kForceEQ ? static_cast<double>(mEditedBand) / 2.0 : mEditedBand, false);
    PublishEQDrawState();
    TriggerOpenGLRepaint();
}

void EQSpectrum::mouseDrag(const juce::MouseEvent& event)
{
    if (!IsAllowed() || mDragged < 0)
        return;
    const int previousY = mMouseY;
    mMouseX = event.x;
    mMouseY = event.y;
    const int x = mDragX + mMouseX;
    const int y = mMouseY + mDragY;
    const int width = getWidth();
    const int height = getHeight();
    int column = 0;
    if (mType == kSimpleHpLp)
    {
        const float pad = GetPaddingRatio() * static_cast<float>(width);
        const float last = (1.0f - GetPaddingRatio()) * static_cast<float>(width) - 1.0f;
        column = static_cast<int>(std::max(pad, std::min(static_cast<float>(x), last)) - pad);
    }
    else
        column = std::clamp(x, 0, std::max(0, width - 1));
    const float f = ColumnFrequency(static_cast<std::size_t>(std::max(0, column)));
    const auto i = static_cast<std::size_t>(mDragged);
    const double h = static_cast<double>(height);
    switch (mType)
    {
    case kForceEQ:
        if (event.mods.isRightButtonDown() && mRightClickControl)
        {
            const int third = mFixedIds[3 * i + 2];
            SetParamNormValue(third, Unit(NormValue(third) + static_cast<double>(mMouseY - previousY) / h), true);
        }
        else
        {
            SetParamNormValue(mFixedIds[3 * i], Unit(PlainToNorm(mFixedIds[3 * i], f)), true);
            SetParamNormValue(mFixedIds[3 * i + 1], Unit(1.0 - static_cast<double>(y) / h), true);
        }
        break;
    case kForceFilter:
        SetParamNormValue(mFixedIds[2 * i], Unit(PlainToNorm(mFixedIds[2 * i], f)), true);
        SetParamNormValue(mFixedIds[2 * i + 1],
                          Unit(1.0 - static_cast<double>(y) / static_cast<double>(std::max(1, height / 2))), true);
        break;
    case kSimpleHpLp:
        // The two frequencies never cross by dragging.
        if (mDragged == 1)
            SetParamNormValue(mFixedIds[1], Unit(PlainToNorm(mFixedIds[1], std::max(f, PlainValue(mFixedIds[0])))),
                              true);
        else
            SetParamNormValue(mFixedIds[0], Unit(PlainToNorm(mFixedIds[0], std::min(PlainValue(mFixedIds[1]), f))),
                              true);
        break;
    case kFeedback:
        break;
    }
    PublishEQDrawState();
    TriggerOpenGLRepaint();
}

void EQSpectrum::mouseUp(const juce::MouseEvent& event)
{
    mMouseX = RoundHalfEven(event.mouseDownPosition.x);
    mMouseY = RoundHalfEven(event.mouseDownPosition.y);
    mDragged = -1;
    PublishEQDrawState();
    TriggerOpenGLRepaint();
}

void EQSpectrum::ResetToDefault(int paramId)
{
    if (paramId < 0)
        return;
    const IParameterController& controller = GetParameterController(paramId);
    if (controller.IsResetable())
        SetParamNormValue(paramId, controller.GetDefaultValue(), true);
}

void EQSpectrum::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int i = FindControlPoint();
    if (i < 0)
        return;
    const auto index = static_cast<std::size_t>(i);
    switch (mType)
    {
    case kForceEQ:
        if (event.mods.isRightButtonDown() && mRightClickControl)
            ResetToDefault(mFixedIds[3 * index + 2]);
        else
        {
            if (mResetFrequency)
                ResetToDefault(mFixedIds[3 * index]);
            ResetToDefault(mFixedIds[3 * index + 1]);
        }
        break;
    case kForceFilter:
        if (mResetFrequency)
            ResetToDefault(mFixedIds[2 * index]);
        ResetToDefault(mFixedIds[2 * index + 1]);
        break;
    case kSimpleHpLp:
        ResetToDefault(mFixedIds[index]);
        break;
    case kFeedback:
        break;
    }
}

void EQSpectrum::AppendInfo(std::vector<DeclarativeUI::ParamInfo>& list, bool hover) const
{
    list.clear();
    if (mType != kSimpleHpLp || mEditedBand < 0 || mEditedBand >= GetControlPointCount())
        return;
    const int id = mFixedIds[static_cast<std::size_t>(mEditedBand)];
    if (id < 0)
        return;
    DeclarativeUI::ParamInfo info;
    info.paramId = id;
    info.name = GetParamName(id);
    if (hover)
        info.text = GetParamValueText(id);
    else
    {
        char text[30];
        SnprintfC(text, sizeof(text), "%.0f %s", static_cast<double>(PlainValue(id)),
                      GetParameterController(id).GetUnit().c_str());
        info.text = text;
    }
    list.push_back(std::move(info));
}

void EQSpectrum::AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const
{
    AppendInfo(list, false);
}

void EQSpectrum::AppendHoverParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const
{
    AppendInfo(list, true);
}

} // namespace Corvane::JuceCorvaneLib
