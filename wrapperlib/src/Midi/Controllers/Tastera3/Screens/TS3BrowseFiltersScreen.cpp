// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowseFiltersScreen.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
// The bridge keeps a remembered item for the five list categories only.
constexpr std::int32_t kRememberedCategories = 5;
} // namespace

TS3BrowseFiltersScreen::TS3BrowseFiltersScreen(std::string title, IOutputHWManager* hardwareManager)
    : TS3ListView(std::move(title), hardwareManager, "TYPES")
{
    // The names are read anew whenever the screen is shown, as the filters may have changed since;
    // false leaves out the Display call.
    mShown.connect([this] { UpdateScreenContent(false); });
    if (mBrowser != nullptr)
        mBrowser->mFilterItem.connect(
            [this](const JuceCorvaneLib::BrowseDisplayRecord& item) { OnFilterItem(item); });
}

// Answers 0 when there is no browser or the manager is of another class, so callers cannot tell
// that case from a real category 0.
std::int32_t TS3BrowseFiltersScreen::CurrentCategory() const
{
    const auto* bridge = mBrowser != nullptr ? dynamic_cast<const OutputHWManager*>(mBrowser->GetHardwareManager())
                                             : nullptr;
    return bridge != nullptr ? bridge->GetFilterCategory() : 0;
}

// Changes the list and asks for the remembered item to be restored. OnFilterItem consumes that
// request, often in the same call that led here.
void TS3BrowseFiltersScreen::SetMode(Mode mode)
{
    if (mode == mMode)
        return;
    const Mode old = mMode;
    // Set before the update, which picks title, names and icons by mMode.
    mMode = mode;
    UpdateScreenContent(true);
    IOutputHWManager* manager = mBrowser != nullptr ? mBrowser->GetHardwareManager() : nullptr;
    // Back from a type's sub-types to the types is a step back, not a new choice.
    if (manager != nullptr && !(old == kSubtypes && mode == kTypes))
        manager->SetFilterRestoreFlag(true);
}

// Accepts a category title or, while the types are shown, the name of a type, which opens its
// sub-types. While sub-types are shown, other text changes nothing.
void TS3BrowseFiltersScreen::SetFilteringModeFromString(const std::string& text)
{
    if (text.empty())
        return;
    if (text == "Types")
        return SetMode(kTypes);
    if (text == "Instruments")
        return SetMode(kInstruments);
    if (text == "Genres" || text == "Characteristics")
        return SetMode(kGenres);
    if (text == "Sound Banks")
        return SetMode(kBanks);
    if (mMode == kSubtypes)
        return;
    if (mMode != kTypes)
    {
        CLOG_LOCATED("controllers", CLog::kError, "Cannot set filtering mode to ", text, ": unknown mode");
        return;
    }
    // The mode is known to be kTypes here, so these names are the types themselves and can
    // validate the text.
    const std::vector<std::string> types = ReadNames();
    if (std::find(types.begin(), types.end(), text) == types.end())
    {
        CLOG_LOCATED("controllers", CLog::kError, "Cannot set filtering mode to ", text, ": unknown type");
        return;
    }
    CLOG_LOCATED("controllers", CLog::kDebug, "Setting selected type: ", text);
    // Must precede SetMode, which reads the sub-type list and its title from this name.
    mSelectedType = text;
    SetMode(kSubtypes);
}

// Yields an empty list without a browser or owner, which the screen then shows as having no
// presets.
std::vector<std::string> TS3BrowseFiltersScreen::ReadNames() const
{
    IOutputHWOwner* owner = mBrowser != nullptr ? mBrowser->GetOwner() : nullptr;
    return owner != nullptr ? owner->GetFilterListNames(mMode, mSelectedType) : std::vector<std::string>();
}

void TS3BrowseFiltersScreen::UpdateScreenContent(bool display)
{
    // Indexed by mMode, so the entries must follow the order of the modes. The blank one holds the
    // place of kSubtypes, whose title is the selected type.
    static constexpr const char* kTitles[] = {"TYPES", "", "INSTRUMENTS", "GENRES", "BANKS"};
    if (mMode == kSubtypes)
    {
        mList.mTitle = mSelectedType;
        mList.mTitleIcon = TS3Format::TypeIconFromName(mSelectedType);
    }
    else
    {
        mList.mTitle = kTitles[mMode];
        mList.mTitleIcon.reset();
    }
    const bool hadItems = !mList.mItems.empty();
    // Copied before the rebuild replaces the items, so that the cursor can return to the same
    // label even if its position has changed.
    const std::string previous = hadItems ? mList.mItems[mList.mCurrent].mLabel : std::string();
    const std::vector<std::string> names = ReadNames();
    Rebuild([&] {
        mList.mItems.reserve(names.size());
        for (const std::string& name : names)
        {
            // Skipping blank names shifts the positions: for "", "Bass", "Keys" the label "Keys"
            // is item 1 here but index 2 in the names.
            if (name.empty())
                continue;
            std::optional<std::uint16_t> icon;
            if (mMode == kTypes)
                icon = TS3Format::TypeIconFromName(name);
            else if (mMode == kInstruments)
                if (const auto code = TS3Format::TypeIconFromCode(JuceCorvaneLib::GetInstrumentTypeFromName(name)))
                    icon = *code;
            mList.AddItem({name, {}, icon});
            // Assigned directly and not through SetCurrent, since restoring the cursor during a
            // rebuild should neither scroll nor signal.
            if (hadItems && name == previous)
                mList.mCurrent = mList.mItems.size() - 1;
        }
    });
    // Decides between the list and the empty notice in DisplayImpl, and what the back button does.
    mHasPresets = !mList.mItems.empty();
    if (display)
        Display(true);
}

void TS3BrowseFiltersScreen::SetSelected(const std::string& name)
{
    // A lambda because the search may run twice: rereading the list replaces the items and
    // invalidates the first iterator.
    const auto find = [&] {
        return std::find_if(mList.mItems.begin(), mList.mItems.end(),
                            [&](const auto& item) { return item.mLabel == name; });
    };
    auto found = find();
    // A list not read since its filters changed (or not yet shown) is read
    // again; an item it still lacks is simply not selected.
    if (found == mList.mItems.end())
    {
        UpdateScreenContent(false);
        found = find();
    }
    if (found == mList.mItems.end())
    {
        CLOG_LOCATED("controllers", CLog::kDebug, "Filter ", name, " not found in list view");
        return;
    }
    mList.SetCurrent(static_cast<std::size_t>(found - mList.mItems.begin()));
}

// Sets the mode first, since that can replace the list and raise the restore flag tested below.
// Then either the remembered item or the one in the record is selected.
void TS3BrowseFiltersScreen::OnFilterItem(const JuceCorvaneLib::BrowseDisplayRecord& item)
{
    // The bridge's record carries the item's name as its value and the
    // category's name as its title.
    SetFilteringModeFromString(item.mTitle);
    IOutputHWManager* manager = mBrowser != nullptr ? mBrowser->GetHardwareManager() : nullptr;
    if (manager != nullptr && manager->GetFilterRestoreFlag())
    {
        // Cleared before BrowseFilter is called, so a record that arrives in response takes the
        // plain path and does not restore again.
        manager->SetFilterRestoreFlag(false);
        const std::int32_t category = CurrentCategory();
        const std::string remembered = category >= 0 && category < kRememberedCategories
                                           ? manager->GetRememberedFilterItem(category).mValue
                                           : std::string();
        // When the remembered item is already the current one there is nothing to move, and the
        // plain selection at the end does the job.
        if (!remembered.empty() && remembered != item.mValue)
        {
            SetSelected(remembered);
            // The manager needs the index among the unfiltered names, not the list position, as
            // blank names are missing from the list. The final false goes with an absolute index,
            // where HandleEvent passes true with encoder steps.
            const std::vector<std::string> names = ReadNames();
            const auto found = std::find(names.begin(), names.end(), remembered);
            if (found != names.end())
                manager->BrowseFilter(static_cast<std::int32_t>(found - names.begin()), 0.0f, false);
            return;
        }
    }
    SetSelected(item.mValue);
}

// The second text of the notice names what pressing back does in this state; HandleEvent carries
// it out.
void TS3BrowseFiltersScreen::DisplayImpl()
{
    if (mHasPresets)
    {
        mList.FullRefresh();
        return;
    }
    TS3Format::TS3Message message(13);
    message.AddTextWithColour(0, {"No presets found", 0xFF000000u});
    message.AddTextWithColour(3, {"CLEAR BROWSING FILTERS", std::nullopt});
    SendMessage(TS3Format::TS3MessageLayout(message));
}

bool TS3BrowseFiltersScreen::HandleEvent(const ControllerEvent& event)
{
    // A manager can only come from a browser, so past the null check below mBrowser is used
    // without another test.
    IOutputHWManager* manager = mBrowser != nullptr ? mBrowser->GetHardwareManager() : nullptr;
    if (manager == nullptr)
        return TS3ListView::HandleEvent(event);
    if (const auto* turn = std::get_if<EncoderTurnEvent>(&event))
    {
        // The list is not touched here; its cursor follows when a filter record reaches
        // OnFilterItem.
        manager->BrowseFilter(turn->mSteps, turn->mValue, true);
        return true;
    }
    if (const auto* click = std::get_if<EncoderClickEvent>(&event))
    {
        // Both press and release are passed on, and both store the item under the cursor.
        manager->SetFilterBrowsingActive(click->mPressed);
        const std::int32_t category = CurrentCategory();
        // Sub-types are not remembered, and the range test keeps categories without a slot away
        // from the manager.
        if (mMode != kSubtypes && !mList.mItems.empty() && category >= 0 && category < kRememberedCategories)
        {
            const std::string& name = mList.mItems[mList.mCurrent].mLabel;
            if (!name.empty())
            {
                JuceCorvaneLib::BrowseDisplayRecord remembered;
                // Only the value is filled in, the one field OnFilterItem reads back.
                remembered.mValue = name;
                manager->SetRememberedFilterItem(category, remembered);
            }
        }
        return true;
    }
    if (const auto* back = std::get_if<BackButtonEvent>(&event))
    {
        // The release is reported as not handled; the action happens on the press.
        if (!back->mPressed)
            return false;
        if (!mHasPresets)
        {
            // As the screen says: the filters go, and browsing goes on from
            // the loaded preset with the keyboard still connected.
            if (IOutputHWOwner* owner = mBrowser->GetOwner())
                if (JuceCorvaneLib::IPresetBrowserController* browser = owner->GetBrowserController())
                    browser->ClearFilters(true);
            mBrowser->SetState(0, false);
            manager->ShowLoadedPreset();
            return true;
        }
        // True means the manager found a level to go back to. Otherwise the preset list is
        // refreshed and the event is left to the caller by returning false.
        if (manager->BrowseBack())
            return true;
        if (IOutputHWOwner* owner = mBrowser->GetOwner())
            if (JuceCorvaneLib::IPresetBrowserController* browser = owner->GetBrowserController())
                browser->RefreshPresetList();
        return false;
    }
    return false;
}

} // namespace Corvane::WrapperLib
