/*
 * Builds a popup menu from the browser's result rows and turns the chosen item number back into a
 * preset identity and row. Fill writes the menu and the item table together, and FindItem and
 * Choose read that table, so numbers are valid only for the latest fill. ShowPopupMenu runs Fill,
 * shows the menu and passes the choice through Choose before it tells the caller.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetPopupMenu.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include <algorithm>
#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
juce::String Text(const std::string& text)
{
    // Names are UTF-8, which the plain char constructor of juce::String does not decode.
    return juce::String::fromUTF8(text.c_str());
}

bool SamePreset(const PresetDataId& a, const PresetDataId& b)
{
    // Type, subtype and the liked flag are left out, so a preset stays ticked when only those
    // differ.
    return a.name == b.name && a.pack == b.pack && a.factory == b.factory && a.instrumentType == b.instrumentType;
}
} // namespace

PresetPopupMenu::PresetPopupMenu(IPresetManager* presetManager, std::int32_t firstSetting,
                                 std::int32_t secondSetting)
    : mPresetManager(presetManager), mFirstSetting(firstSetting), mSecondSetting(secondSetting)
{
}

PresetBrowserController* PresetPopupMenu::FindBrowser() const
{
    // Looked up on each call; null as well when the manager's controller is of another class.
    return mPresetManager == nullptr
               ? nullptr
               : dynamic_cast<PresetBrowserController*>(mPresetManager->FindPresetBrowserController());
}

bool PresetPopupMenu::ShowsSubtypesFor(const std::string& type) const
{
    // The general switch wins; the list of types matters only while it is off.
    return mShowSubtype || std::find(mSubtypeTypes.begin(), mSubtypeTypes.end(), type) != mSubtypeTypes.end();
}

void PresetPopupMenu::Fill(juce::PopupMenu& menu)
{
    mItems.clear();
    PresetBrowserController* browser = FindBrowser();
    if (browser == nullptr)
        return;
    const std::vector<PresetListEntry>& results = browser->Model().results;

    for (std::size_t row = 0; row < results.size(); ++row)
    {
        const PresetDataId& id = results[row].id;
        // The number is the table size after the insert, so items start at 1 and 0 stays free for
        // "nothing chosen". With three typed rows the list takes 1 to 3 and the type sections 4 to
        // 6; each preset then has two numbers with the same row.
        mItems.emplace_back(id, static_cast<std::int32_t>(row));
        menu.addItem(static_cast<int>(mItems.size()), Text(id.name), true, SamePreset(id, mSelected));
    }
    mEntriesBeforeTypes = static_cast<std::int32_t>(mItems.size());

    // The types of the rows, in the product's type order or sorted.
    std::vector<std::string> types;
    for (const PresetListEntry& entry : results)
    {
        const std::string type = entry.id.GetType();
        // Rows without a type appear only in the flat list above.
        if (!type.empty() && std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    if (mPreserveTypeOrder)
    {
        std::vector<std::string> ordered;
        for (const auto& builtIn : BuiltInTypes(false))
            if (std::find(types.begin(), types.end(), builtIn.first) != types.end())
                ordered.push_back(builtIn.first);
        // Types outside the built-in table follow it, in the order of their first row.
        for (const std::string& type : types)
            if (std::find(ordered.begin(), ordered.end(), type) == ordered.end())
                ordered.push_back(type);
        types = std::move(ordered);
    }
    else
        std::sort(types.begin(), types.end());

    if (!types.empty())
        menu.addSeparator();
    for (const std::string& type : types)
    {
        juce::PopupMenu section;
        const bool bySubtype = ShowsSubtypesFor(type);
        // Keeps the subtypes in the order of their first row; the map alone would sort them by
        // name.
        std::vector<std::string> subtypes;
        std::map<std::string, juce::PopupMenu> subtypeMenus;
        for (std::size_t row = 0; row < results.size(); ++row)
        {
            const PresetDataId& id = results[row].id;
            if (id.GetType() != type)
                continue;
            mItems.emplace_back(id, static_cast<std::int32_t>(row));
            const int number = static_cast<int>(mItems.size());
            const bool ticked = SamePreset(id, mSelected);
            if (!bySubtype)
            {
                section.addItem(number, Text(id.name), true, ticked);
                continue;
            }
            const std::string subtype = id.GetSubtype();
            if (subtypeMenus.count(subtype) == 0)
                subtypes.push_back(subtype);
            subtypeMenus[subtype].addItem(number, Text(id.name), true, ticked);
        }
        for (const std::string& subtype : subtypes)
            section.addSubMenu(Text(subtype), subtypeMenus[subtype]);
        menu.addSubMenu(Text(type), section);
    }
}

// The pointer leads into the item table and ends with the next Fill.
const PresetDataId* PresetPopupMenu::FindItem(int item) const
{
    if (item < 1 || static_cast<std::size_t>(item) > mItems.size())
        return nullptr;
    return &mItems[static_cast<std::size_t>(item - 1)].first;
}

bool PresetPopupMenu::Choose(int item)
{
    if (item < 1 || static_cast<std::size_t>(item) > mItems.size())
        return false;
    // The identity is copied, so the selection outlives a refill. An invalid number leaves the
    // earlier selection as it was.
    mSelected = mItems[static_cast<std::size_t>(item - 1)].first;
    mSelectedIndex = mItems[static_cast<std::size_t>(item - 1)].second;
    return true;
}

void PresetPopupMenu::ShowPopupMenu(int /*layout*/, bool show, std::function<void(int)> onChosen)
{
    juce::PopupMenu menu;
    // Filled before the checks, so the item table is fresh even when nothing is shown.
    Fill(menu);
    if (!show || mAnchor == nullptr || FindBrowser() == nullptr)
    {
        if (onChosen)
            onChosen(0);
        return;
    }
    // The menu lives in the callback's capture until the choice arrives.
    auto options = juce::PopupMenu::Options().withTargetComponent(mAnchor).withMinimumWidth(mMinimumWidth);
    // A weak reference, as a shared one in the callback would itself keep the flag alive after the
    // menu object is gone.
    std::weak_ptr<bool> alive = mAlive;
    MenuRunner::Show(menu, options, [this, alive, onChosen = std::move(onChosen)](int item) {
        if (alive.expired())
            return;
        // A number outside the table is reported as 0; zero and negative results pass through
        // unchanged.
        if (item > 0 && !Choose(item))
            item = 0;
        if (onChosen)
            onChosen(item);
    });
}

} // namespace Corvane::JuceCorvaneLib
