#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PresetBrowserController;

/** The preset menu of the toolbar's name: the rows of the browser's result
    list in list order (the current preset ticked), then one submenu per
    type of those rows, each type's presets under their subtypes where the
    settings ask for them. Shown through the menu runner; the choice comes
    back in a callback. Message thread only. */
class PresetPopupMenu
{
public:
    /** The two settings are the menu's own (the toolbar passes 2 and 1). */
    PresetPopupMenu(IPresetManager* presetManager, std::int32_t firstSetting, std::int32_t secondSetting);

    /** Fills the menu from the browser's result list and shows it at the
        anchor; the callback gets the chosen item number (0 or less: none),
        after the chosen identity and index were stored. Nothing is shown
        without an anchor or a browser controller (the callback gets 0). */
    void ShowPopupMenu(int layout, bool show, std::function<void(int)> onChosen);
    /** Fills the menu and the item table without showing it. */
    void Fill(juce::PopupMenu& menu);

    void SetAnchor(juce::Component* anchor, int minimumWidth)
    {
        mAnchor = anchor;
        mMinimumWidth = minimumWidth;
    }
    void SetShowSubtype(bool show) { mShowSubtype = show; }
    void SetPreserveTypeOrder(bool preserve) { mPreserveTypeOrder = preserve; }
    /** Stored for the menu's layouts; this menu shows no characteristics. */
    void SetShownCharacteristics(const std::string& text) { mShownCharacteristics = text; }
    void SetSubtypeTypes(std::vector<std::string> types) { mSubtypeTypes = std::move(types); }
    void SetModeFlag(bool flag) { mModeFlag = flag; }
    void SetSelectedIdentity(const PresetDataId& identity) { mSelected = identity; }

    bool ShowsSubtypesFor(const std::string& type) const;
    bool GetShowSubtype() const { return mShowSubtype; }
    bool GetPreserveTypeOrder() const { return mPreserveTypeOrder; }
    const std::string& GetShownCharacteristics() const { return mShownCharacteristics; }
    const std::vector<std::string>& GetSubtypeTypes() const { return mSubtypeTypes; }
    std::int32_t GetFirstSetting() const { return mFirstSetting; }
    std::int32_t GetSecondSetting() const { return mSecondSetting; }
    bool GetModeFlag() const { return mModeFlag; }
    const PresetDataId& GetSelectedIdentity() const { return mSelected; }
    std::int32_t GetSelectedIndex() const { return mSelectedIndex; }
    /** How many items precede the type sections (the list's rows). */
    std::int32_t GetEntriesBeforeTypeSections() const { return mEntriesBeforeTypes; }
    /** The identity behind an item number of the last fill; null for none. */
    const PresetDataId* FindItem(int item) const;
    /** Stores the identity and index of the item; false for none. */
    bool Choose(int item);

private:
    PresetBrowserController* FindBrowser() const;

    IPresetManager* mPresetManager;
    /** Ends with the menu: a choice arriving later is dropped. */
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::int32_t mFirstSetting;
    std::int32_t mSecondSetting;
    juce::Component* mAnchor = nullptr;
    int mMinimumWidth = 0;
    bool mShowSubtype = false;
    bool mPreserveTypeOrder = true;
    std::string mShownCharacteristics;
    std::vector<std::string> mSubtypeTypes;
    bool mModeFlag = false;
    PresetDataId mSelected;
    std::int32_t mSelectedIndex = -1;
    std::int32_t mEntriesBeforeTypes = 0;
    /** Item number - 1 -> the identity and its row in the result list. */
    std::vector<std::pair<PresetDataId, std::int32_t>> mItems;
};

} // namespace Corvane::JuceCorvaneLib
