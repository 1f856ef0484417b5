/*
 * Turns level parameters into a text readout that holds a peak. A level at or above full scale is
 * shown at once and stops the timer; a lower one leaves the text alone but, with reset enabled,
 * starts the timer if it is idle. When the timer fires, or on a double-click, the largest current
 * level is read afresh and shown. The mode parameter arrives through the same update call as the
 * levels and changes the timer settings instead of the peak.
 */
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kPeakFullScale = 0.999f;
} // namespace

VuMeterPeakDisplay::VuMeterPeakDisplay(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& paramIds, int resetModeParamId)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mResetModeParamId(resetModeParamId)
{
    // The mode id is left out so that its value can't enter the maximum taken over the levels.
    for (const int id : paramIds)
        if (id != resetModeParamId)
            mLevelParamIds.push_back(id);
    UpdatePeakText();
}

std::unique_ptr<VuMeterPeakDisplay> VuMeterPeakDisplay::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    int resetMode = -1;
    // With levels {7, 8} and a single index of 12, the ids become {7, 8, 12} and 12 selects the
    // mode. If the single index is 7, or negative, the mode id stays -1 and the ids are all
    // levels.
    if (params.paramIndex >= 0 && (ids.empty() || params.paramIndex != ids.front()))
    {
        ids.push_back(params.paramIndex);
        resetMode = params.paramIndex;
    }
    auto display = std::make_unique<VuMeterPeakDisplay>(name, &builder, ids, resetMode);
    const XmlNode* style = context.GetStyledNode(&node);
    display->SetHoldTime(
        XMLUtils::GetAttribute<int>("reset-time", &node, style, 1500, context.GetDoubleConstants(), INT_MAX));
    display->SetShowUnit(
        XMLUtils::GetAttribute<int>("display-dB", &node, style, 1, context.GetDoubleConstants(), INT32_MAX) != 0);
    display->UpdatePeakText();
    return display;
}

void VuMeterPeakDisplay::ApplyResetMode(int index)
{
    switch (index)
    {
    case 0:
        mResetEnabled = false;
        mHoldTime = 0;
        stopTimer();
        break;
    case 2:
        mResetEnabled = true;
        mHoldTime = 1500;
        break;
    case 3:
        mResetEnabled = true;
        mHoldTime = 3000;
        break;
    default:
        // A pending reset still fires once.
        mResetEnabled = false;
        break;
    }
}

// Further levels below full scale don't restart a running timer, so the hold counts from the first
// of them, not the latest.
void VuMeterPeakDisplay::UpdateViewFromModel(int paramId)
{
    if (paramId == mResetModeParamId)
    {
        ApplyResetMode(GetParameterController(paramId).GetDiscreteIndex());
        return;
    }
    mPeak = GetParameterController(paramId).GetValue();
    if (mPeak >= kPeakFullScale)
    {
        stopTimer();
        UpdatePeakText();
    }
    else if (mResetEnabled && !isTimerRunning())
        startTimer(mHoldTime);
}

void VuMeterPeakDisplay::RecomputePeak()
{
    // Without level parameters the peak stays 0 and the text becomes "-inf".
    float peak = 0.0f;
    for (const int id : mLevelParamIds)
        peak = std::max(peak, GetParameterController(id).GetValue());
    mPeak = peak;
    UpdatePeakText();
}

void VuMeterPeakDisplay::UpdatePeakText()
{
    std::string text;
    // Zero is caught first because its logarithm is minus infinity. A peak of 0.5 gives 20 *
    // log10(0.5), about -6.02, shown as "-6.0 dB".
    if (mPeak == 0.0f)
        text = "-inf";
    else if (mPeak == 1.0f)
        text = "CLIP";
    else
    {
        char buffer[32];
        SnprintfC(buffer, sizeof buffer, "%.1f", 20.0 * std::log10(static_cast<double>(mPeak)));
        text = buffer;
        if (mShowUnit)
            text += " dB";
        text += "\n";
    }
    ZDrawable::SetText(text);
    Repaint();
}

void VuMeterPeakDisplay::timerCallback()
{
    // A JUCE timer repeats until stopped, so stopping it here makes each hold a single shot; a
    // later level update can start the next one.
    RecomputePeak();
    stopTimer();
}

void VuMeterPeakDisplay::mouseDoubleClick(const juce::MouseEvent&)
{
    RecomputePeak();
}

} // namespace Corvane::JuceCorvaneLib
