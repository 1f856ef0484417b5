/*
 * Fills the two lines of the keyboard settings for whichever of two controls is active. At
 * parameter index 0 it shows a heading with a line on what is being edited; at other indexes the
 * base class draws the value and the parameter's name.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3KeyboardSettingsScreen.h"

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

namespace Corvane::WrapperLib
{

TS3KeyboardSettingsScreen::TS3KeyboardSettingsScreen(std::string title, IOutputHWManager* hardwareManager)
    : TS3ParamControlScreen(std::move(title), hardwareManager)
{
    // The back button leaves these settings through the file's connections.
    mBackToBrowsing = false;
}

std::string TS3KeyboardSettingsScreen::GetControlParamName(std::size_t control, std::size_t param) const
{
    // Both controls share one table; its first entry is blank because index 0 is the title view.
    static const char* const kNames[] = {"", "LOW KEY", "HIGH KEY", "TRANSPOSE", "OCTAVE"};
    return control < 2 && param < 5 ? kNames[param] : "";
}

void TS3KeyboardSettingsScreen::UpdateScreenContent(bool display)
{
    const std::size_t control = GetActiveControl();
    if (ShowsTitle(control))
    {
        mLeftIcon = ScreenIconFromName("settings");
        mRightIcon.reset();
        SetLineText(0, "KEYBOARD SETTINGS");
        SetLineColour(0, mDefaultColours[0]);
        std::string second = "EDITING PRESET";
        // The split prompt wins over the part label, and the label needs a manager whose shown
        // preset has two parts. Control 0 then reads "EDITING PART 1"; in the remaining cases the
        // text stays "EDITING PRESET".
        if (mSplitShortcut)
            second = "PRESS A KEY TO SET SPLIT POINT";
        else if (IOutputHWManager* manager = mBrowser != nullptr ? mBrowser->GetHardwareManager() : nullptr;
                 manager != nullptr && manager->IsShownPresetTwoPart())
            second = "EDITING PART " + std::to_string(control + 1);
        SetLineText(1, second);
        SetLineColour(1, std::nullopt);
        mValueView = false;
    }
    else
        ShowParameter(control);
    if (display)
        Display(true);
}

} // namespace Corvane::WrapperLib
