/*
 * Fills the two lines of the preset editing screen for the active control. Index 0 of a control's
 * parameters stands for its title, which shows a fixed heading and the control's name; any other
 * index goes to the base class's parameter view.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3EditPresetScreen.h"

namespace Corvane::WrapperLib
{

namespace
{
// Controls 0 and 1 are the parts, so the master comes last.
constexpr std::size_t kMasterControl = 2;
} // namespace

std::string TS3EditPresetScreen::GetControlParamName(std::size_t control, std::size_t param) const
{
    static const char* const kPartNames[] = {"", "PAN", "VOLUME"};
    static const char* const kMasterNames[] = {"", "BASS", "MID", "TREBLE", "VOLUME"};
    // The bounds match the table lengths, so an index past the end, such as the base's kParamCount
    // of 5, gives an empty name.
    if (control == kMasterControl)
        return param < 5 ? kMasterNames[param] : "";
    if (control < kMasterControl)
        return param < 3 ? kPartNames[param] : "";
    return {};
}

void TS3EditPresetScreen::UpdateScreenContent(bool display)
{
    const std::size_t control = GetActiveControl();
    if (ShowsTitle(control))
    {
        mLeftIcon = ScreenIconFromName("edit");
        mRightIcon.reset();
        SetLineText(0, "EDIT PRESET");
        SetLineColour(0, mDefaultColours[0]);
        // Parts count from 0 inside and from 1 on the display: control 1 reads "EDITING PART 2".
        SetLineText(1, control == kMasterControl ? std::string("EDITING MASTER")
                                                 : "EDITING PART " + std::to_string(control + 1));
        SetLineColour(1, std::nullopt);
        mValueView = false;
    }
    else
        ShowParameter(control);
    if (display)
        Display(true);
}

} // namespace Corvane::WrapperLib
