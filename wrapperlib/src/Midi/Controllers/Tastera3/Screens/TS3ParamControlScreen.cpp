/*
 * Keeps, for each control, the index of its active parameter and the last value text, and draws
 * the active control from them. Named slots receive the changes, check their ranges and then store
 * them. Index 0 means the title view, which the derived screens draw in UpdateScreenContent; for
 * other indexes they call ShowParameter. A parameter has to be made active before its value
 * arrives, because values for other parameters are dropped.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3ParamControlScreen.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

namespace Corvane::WrapperLib
{

TS3ParamControlScreen::TS3ParamControlScreen(std::string title, IOutputHWManager* hardwareManager)
    : TS3Screen2L(std::move(title), hardwareManager)
{
    // The sign is tested before the cast, as a negative int would turn into a huge index.
    RegisterSlot<void(int)>("SetActiveControl", [this](int control) {
        if (control >= 0 && static_cast<std::size_t>(control) < GetControlCount())
        {
            SetActiveControlIndex(static_cast<std::size_t>(control));
            UpdateScreenContent(true);
            return;
        }
        CLOG("controllers", CLog::kError, "[SYXML] TS3 Param Control Screen ", mTitle,
             " - Trying to update the active control with a non existing value ", control);
    });
    RegisterSlot<void(int, int)>("SetControlActiveParam", [this](int control, int param) {
        if (control >= 0 && static_cast<std::size_t>(control) < GetControlCount() && param >= 0 &&
            static_cast<std::size_t>(param) <= GetParamCount())
        {
            SetActiveParamIndex(static_cast<std::size_t>(control), static_cast<std::size_t>(param));
            UpdateScreenContent(true);
            return;
        }
        CLOG("controllers", CLog::kError, "[SYXML] TS3 Param Control Screen ", mTitle,
             " - Trying to set an active parameter that does not exists ", param, " for control ", control);
    });
    RegisterSlot<void(const std::string&, int, int)>(
        "SetParamValue", [this](const std::string& text, int control, int param) {
            if (control < 0 || param < 0)
                return;
            // The sender counts parameters from 0, while the stored index keeps 0 for the title. A
            // value for param 0 is thus accepted when the active index is 1, and no value matches
            // while the title shows.
            if (GetActiveParamIndex(static_cast<std::size_t>(control)) == static_cast<std::size_t>(param) + 1)
                SetValueText(static_cast<std::size_t>(control), text);
        });
}

void TS3ParamControlScreen::OnUIBuilt(SysexShared& context)
{
    TS3Screen2L::OnUIBuilt(context);
    // Read after the base class has built the lines; the views later switch colours and restore
    // them from this copy.
    mDefaultColours[0] = mLines[0].mColour;
    mDefaultColours[1] = mLines[1].mColour;
}

void TS3ParamControlScreen::SetActiveControlIndex(std::size_t control)
{
    if (control < GetControlCount())
        mActiveControl = control;
}

std::size_t TS3ParamControlScreen::GetActiveParamIndex(std::size_t control) const
{
    // For a missing control the result is kParamCount, one past the last valid index, which the
    // derived screens' name lookups turn into an empty string.
    return control < GetControlCount() ? mActiveParams[control] : kParamCount;
}

void TS3ParamControlScreen::SetActiveParamIndex(std::size_t control, std::size_t param)
{
    if (control < GetControlCount() && param < kParamCount)
        mActiveParams[control] = param;
}

bool TS3ParamControlScreen::ShowsTitle(std::size_t control) const
{
    // False for a missing control as well, so false alone does not prove that a parameter is
    // active.
    return control < GetControlCount() && mActiveParams[control] == 0;
}

std::string TS3ParamControlScreen::GetValueText(std::size_t control) const
{
    return control < GetControlCount() ? mValueTexts[control] : std::string();
}

void TS3ParamControlScreen::SetValueText(std::size_t control, const std::string& text)
{
    // An unchanged text returns early and costs no redraw.
    if (control >= GetControlCount() || mValueTexts[control] == text)
        return;
    mValueTexts[control] = text;
    // Text for another control is only stored; ShowParameter picks it up once that control becomes
    // active.
    if (control == mActiveControl)
        SetLineText(0, text);
    Display(true);
}

// The value goes on the first line and the parameter's name on the second, the reverse emphasis of
// the title view: here the second line gets its default colour and the first has none set.
void TS3ParamControlScreen::ShowParameter(std::size_t control)
{
    mLeftIcon.reset();
    mRightIcon.reset();
    SetLineText(0, GetValueText(control));
    SetLineColour(0, std::nullopt);
    SetLineText(1, GetControlParamName(control, GetActiveParamIndex(control)));
    SetLineColour(1, mDefaultColours[1]);
    mValueView = true;
}

bool TS3ParamControlScreen::HandleEvent(const ControllerEvent& event)
{
    // Encoder events are consumed while the title shows and reported as unhandled while a
    // parameter does.
    if (std::holds_alternative<EncoderTurnEvent>(event) || std::holds_alternative<EncoderClickEvent>(event))
        return ShowsTitle(GetActiveControl());
    if (const auto* back = std::get_if<BackButtonEvent>(&event))
    {
        // Only the press acts, and only with mBackToBrowsing set; the release is reported as
        // unhandled.
        if (!back->mPressed || !mBackToBrowsing || mBrowser == nullptr)
            return false;
        mBrowser->SetState(0, false);
        return true;
    }
    return false;
}

} // namespace Corvane::WrapperLib
