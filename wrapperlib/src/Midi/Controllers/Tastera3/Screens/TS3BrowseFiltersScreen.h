#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3ListView.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Corvane::JuceCorvaneLib
{
struct BrowseDisplayRecord;
}

namespace Corvane::WrapperLib
{

/** The filter lists of the preset browser (types, a type's sub-types,
    instruments, genres, banks); the bridge moves the selection while it
    browses filters and keeps the item last chosen in each category. */
class TS3BrowseFiltersScreen : public TS3ListView<std::monostate>
{
public:
    enum Mode : std::int32_t
    {
        kTypes = 0,
        kSubtypes = 1,
        kInstruments = 2,
        kGenres = 3,
        kBanks = 4
    };

    TS3BrowseFiltersScreen(std::string title, IOutputHWManager* hardwareManager);

    void SetFilteringModeFromString(const std::string& text);
    /** Selects the item of that name, the list read again when it lacks
        it; an item it still lacks is not selected. */
    void SetSelected(const std::string& name);
    /** The bridge shows a filter item: the mode follows its category and the
        remembered item of the category comes back when asked to. */
    void OnFilterItem(const JuceCorvaneLib::BrowseDisplayRecord& item);

    void UpdateScreenContent(bool display) override;
    void DisplayImpl() override;
    bool HandleEvent(const ControllerEvent& event) override;
    bool SelectElement(std::size_t) override { return true; }

    Mode GetMode() const { return mMode; }
    /** What the keyboard shows: the list's title and its current item. */
    const std::string& GetShownTitle() const { return mList.mTitle; }
    std::string GetShownItem() const
    {
        return mList.mCurrent < mList.mItems.size() ? mList.mItems[mList.mCurrent].mLabel : std::string();
    }
    const std::string& GetSelectedType() const { return mSelectedType; }
    bool HasPresets() const { return mHasPresets; }

private:
    void SetMode(Mode mode);
    std::vector<std::string> ReadNames() const;
    std::int32_t CurrentCategory() const;

    Mode mMode = kTypes;
    std::string mSelectedType;
    bool mHasPresets = false;
};

} // namespace Corvane::WrapperLib
