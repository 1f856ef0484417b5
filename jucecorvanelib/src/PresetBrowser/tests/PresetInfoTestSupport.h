#pragma once

// The information panel built by the UI builder beside the browser page
// over a real browser controller on user presets P0..P4 of bank B, with
// the three characteristic sets wired as the product's GUI wires them.

#include "PresetEditTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoViewer.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

inline const char* const kInfoPanelSets[] = {"Styles", "Genres", "Characteristics"};

/** The panel "Info" with every child (the artist editor unless left out)
    and the three characteristic sets beside it, wired as the product's GUI
    wires them. */
inline std::string PanelXml(const std::string& attributes, bool artist)
{
    const auto box = [](const std::string& name) {
        return "<textbox title=\"" + name + "\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" editable=\"1\"/>";
    };
    std::string xml = "<preset-viewer title=\"Info\" x=\"0\" y=\"0\" w=\"400\" h=\"600\" " + attributes + ">" +
                      "<smartfilledcomponent title=\"preset_viewer_characteristics\" x=\"0\" y=\"300\" w=\"400\" "
                      "h=\"40\" item-h=\"30\"/>" +
                      box("Preset Name Editor") + box("Preset Sound Designer Editor") +
                      (artist ? box("Preset Artist Editor") : "") + box("Preset Comments Editor") +
                      ComboboxXml("Preset Type Selector", "item-type=\"Types\"") +
                      ComboboxXml("Preset Pack Selector", "item-type=\"Packs\"") +
                      "<smartcomponent title=\"Preset Playlist Title\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                      "</preset-viewer>";
    for (const char* set : kInfoPanelSets)
        xml += std::string("<smartfilledcomponent title=\"Characteristics Set ") + set +
               "\" x=\"0\" y=\"400\" w=\"400\" h=\"40\" item-h=\"30\"/>";
    return xml;
}

inline std::string PanelActions()
{
    std::string actions = "<actions>";
    for (const char* set : kInfoPanelSets)
        actions += std::string("<connect src=\"Characteristics Set ") + set +
                   "\" signal=\"AddOrRemoveNames\" dest=\"Info\" slot=\"AddOrRemoveCharacteristicsView\"/>";
    return actions +
           "<connect src=\"preset_viewer_characteristics\" signal=\"AddOrRemoveNames\" dest=\"Info\" "
           "slot=\"AddOrRemoveCharacteristicsSet\"/></actions>";
}

inline std::string Placeholder(TextBox& box)
{
    return box.GetEditor().getTextToShowWhenEmpty().toStdString();
}

/** The user's commit of a text: typed, then Return. */
inline void Commit(TextBox& box, const std::string& text)
{
    box.GetEditor().setText(juce::String::fromUTF8(text.c_str()), false);
    box.textEditorReturnKeyPressed(box.GetEditor());
}

/** Counts what the preset manager tells its listeners. */
struct ManagerListener : IPresetManager::IListener
{
    void OnCurrentPresetChanged() override { ++changed; }
    int changed = 0;
};

/** A playlist whose current entry is a preset of a song. */
class CurrentEntryPlaylists : public FakePlaylists
{
public:
    std::int32_t GetCurrentEntryIndex() const override { return 1; }
    bool IsSongRow(std::int32_t index) const override { return index == 0; }
    std::string GetEntryPath(std::int32_t index) const override { return index == 1 ? path : std::string(); }
    PresetDataId GetEntryIdentity(std::int32_t) const override
    {
        PresetDataId identity;
        identity.name = name;
        return identity;
    }
    std::pair<std::string, std::string> GetCurrentSongAndPresetName() const override { return {"Live", name}; }
    std::string path;
    std::string name;
};

/** The browser page over P0..P4 of bank B with the information panel
    beside it and the GUI's message popup. */
class InfoPanelTest : public PresetEditTest
{
protected:
    PresetInfoViewer* BuildPanel(const std::string& attributes = {}, bool artist = true)
    {
        if (browser == nullptr)
            MakeBrowser();
        if (!Build(PageXml({}, kPlainSearchBar) + PanelXml(attributes, artist) + kPopup, PanelActions()))
            return nullptr;
        page = dynamic_cast<PresetBrowser*>(Find("Browser"));
        list = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        browser->RefreshPresetList(true, true);
        panel = dynamic_cast<PresetInfoViewer*>(Find("Info"));
        return panel;
    }
    /** P<index> as its file describes it becomes the manager's current preset. */
    void MakeCurrentFromRow(int index, bool factory = false)
    {
        PresetData record;
        record.id = File(paths[static_cast<std::size_t>(index)]);
        record.id.factory = factory;
        mManager.SetCurrentPreset(record);
    }
    /** Drops the GUI, then the browser, for a case of its own. */
    void StartOver()
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        panel = nullptr;
        browser = nullptr;
        paths.clear();
    }
    /** Rows of the result list by preset name. */
    int RowOf(const std::string& name) const
    {
        const std::vector<std::string> names = Names();
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    void Select(const std::vector<std::string>& names)
    {
        std::vector<int> rows;
        for (const std::string& name : names)
            rows.push_back(RowOf(name));
        list->SetSelection(rows, false);
    }
    /** The database's description of the preset of that name ("" names when none). */
    PresetInfo Row(const std::string& name)
    {
        const auto keys = Corvane::Test::ColumnOf(Model().GetDatabase(), "SELECT key_id FROM Preset_Id WHERE name = ?", {name});
        return keys.empty() ? PresetInfo() : PresetInfo(keys.front(), Model());
    }
    /** The characteristics the database links to the preset of that name. */
    PresetInfoViewer::Characteristics Linked(const std::string& name)
    {
        PresetInfoViewer::Characteristics linked;
        const auto rows = Corvane::Test::ColumnOf(
            Model().GetDatabase(),
            "SELECT ct.name || '|' || c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
            "pc.characteristic_key JOIN Characteristics_Types ct ON ct.key_id = c.type_key JOIN Preset_Id pi ON "
            "pi.key_id = pc.preset_key WHERE pi.name = ? ORDER BY ct.name, c.name",
            {name});
        for (const std::string& row : rows)
            linked[row.substr(0, row.find('|'))].push_back(row.substr(row.find('|') + 1));
        return linked;
    }
    PresetDataId File(const std::string& path)
    {
        PresetDataId identity;
        EXPECT_TRUE(PresetData::ReadPresetId(path, identity, 0)) << path;
        return identity;
    }
    /** Calls the panel's slot, then turns the message loop until the
        refresh it asked for ran. */
    template <typename Signature, typename... Arguments>
    void PanelSlot(const std::string& name, Arguments&&... arguments)
    {
        DeclarativeUI::Test::SlotFunctionCall<Signature>(*panel, name, std::forward<Arguments>(arguments)...);
        while (panel->isUpdatePending())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    PresetInfoViewer* panel = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Test
