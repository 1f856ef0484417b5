// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3MoreMenu.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"

#include <juce_core/juce_core.h>

namespace Corvane::WrapperLib
{

TS3MoreMenu::TS3MoreMenu(std::string title, IOutputHWManager* hardwareManager)
    : TS3ListView(std::move(title), hardwareManager, "Edit preset")
{
    // Ignored while the screen is hidden; the handler below reads the mode afresh from the loaded
    // preset on each showing.
    RegisterSlot<void(int)>("SetIsMulti", [this](int value) {
        if (!IsShowing())
            return;
        mMulti = value > 0;
        UpdateScreenContent(true);
    });
    mShown.connect([this] {
        mMulti = IsLoadedPresetTwoPart();
        UpdateScreenContent(true);
    });
    // A preset update changes the title alone: the entries and mMulti stay as they are until the
    // next rebuild.
    mBrowser->mPresetUpdated.connect([this] {
        if (mReady && IsShowing())
            RefreshTitle();
    });
    UpdateScreenContent(true);
}

bool TS3MoreMenu::IsLoadedPresetTwoPart() const
{
    // Without an owner or a preset manager the preset counts as single-part.
    JuceCorvaneLib::IPresetManager* presets =
        mBrowser->GetOwner() != nullptr ? mBrowser->GetOwner()->GetPresetManager() : nullptr;
    return presets != nullptr && presets->GetCurrentPresetId().IsTwoPart();
}

void TS3MoreMenu::RefreshTitle()
{
    JuceCorvaneLib::IPresetManager* presets =
        mBrowser->GetOwner() != nullptr ? mBrowser->GetOwner()->GetPresetManager() : nullptr;
    mList.mTitle = presets != nullptr ? juce::String(presets->GetCurrentPresetId().name).toUpperCase().toStdString()
                                      : std::string();
    Display(false);
}

// Rebuilds the whole list, so the cursor returns to the first entry. The display argument is not
// used: drawing depends on mReady, which lets the constructor call this too.
void TS3MoreMenu::UpdateScreenContent(bool /*display*/)
{
    RefreshTitle();
    MidiControllerBrowser* browser = mBrowser;
    // These helpers return the actions stored as item payloads. The actions run later, on a click,
    // so they capture the browser pointer and the number by value and hold no reference to this
    // function's locals.
    auto state = [browser](int value) {
        return [browser, value] {
            browser->SetState(value, false);
            return true;
        };
    };
    auto hotswap = [browser](int slot) {
        return [browser, slot] {
            browser->SetHotswappedSlot(slot);
            return true;
        };
    };
    // Capturing by reference is fine here, as Rebuild runs the filler before it returns. Positions
    // depend on mMulti: index 2 is "REMOVE PART 2" in the four-entry list but "KEYBOARD SETTINGS"
    // in the three-entry one.
    Rebuild([&] {
        mList.AddItem({"EDIT PRESET", state(5), std::nullopt});
        if (mMulti)
        {
            mList.AddItem({"REPLACE PARTS", hotswap(1), std::nullopt});
            mList.AddItem({"REMOVE PART 2", state(3), std::nullopt});
        }
        else
            mList.AddItem({"ADD PART 2", hotswap(2), std::nullopt});
        mList.AddItem({"KEYBOARD SETTINGS", state(4), std::nullopt});
    });
    if (mReady)
        Display(true);
}

bool TS3MoreMenu::SelectElement(std::size_t index)
{
    // An index past the end runs nothing and returns false; otherwise the result is that of the
    // entry's own action.
    if (index >= mList.mItems.size())
        return false;
    const auto& item = mList.mItems[index];
    CLOG_LOCATED("controllers", CLog::kDebug, "Selected element ", index, " => ", item.mLabel);
    return item.mPayload();
}

} // namespace Corvane::WrapperLib
