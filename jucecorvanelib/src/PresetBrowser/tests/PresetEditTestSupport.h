#pragma once

// The bank and subtype comboboxes and the save popup built by the UI
// builder over a real browser controller on user presets P0..P4 of bank B,
// with the GUI's message popup and a menu runner that answers.

#include "PresetBrowserPageSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/Preset/SavePopupListener.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/PresetSavePopup.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

/** A combobox of that title with a text box and a button child. */
inline std::string ComboboxXml(const std::string& title, const std::string& attributes,
                               const std::string& textTag = "textbox")
{
    return "<browsercombobox title=\"" + title + "\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" " + attributes + ">" + "<" +
           textTag + " title=\"" + title + " text\" x=\"0\" y=\"0\" w=\"180\" h=\"20\" editable=\"1\"/>" +
           "<button title=\"" + title + " button\" x=\"180\" y=\"0\" w=\"20\" h=\"20\"/>" + "</browsercombobox>";
}

/** A click on a child as the combobox hears it. (Off the desktop a
    synthetic release is never over its component.) */
inline void ClickChild(BrowserCombobox& box, DeclarativeUI::SmartComponent& child)
{
    DeclarativeUI::MouseState state;
    state.component = &child;
    box.onSmartComponentClicked(&child, DeclarativeUI::MakeMouseEvent(state));
}

/** Every text commit a component reports to its listeners. */
struct CommitRecorder : DeclarativeUI::ISmartComponentListener
{
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated) override
    {
        commits.emplace_back(component, validated);
    }
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override { returns.push_back(component); }
    std::vector<std::pair<DeclarativeUI::SmartComponent*, bool>> commits;
    std::vector<DeclarativeUI::SmartComponent*> returns;
};

/** What the save popup hands to the one who opened it. */
struct SaveRecorder : SavePopupListener
{
    bool PopupSaveOk(const PresetDataId& identity, bool flag) override
    {
        saved.push_back(identity);
        flags.push_back(flag);
        return writes;
    }
    void PopupClosed() override { ++closed; }
    std::vector<PresetDataId> saved;
    std::vector<bool> flags;
    int closed = 0;
    /** What the writes answer: false keeps the popup open. */
    bool writes = true;
};

/** The save popup "SP" with every child, the artist editor and the three
    characteristic viewers unless left out, inside a panel beside the
    message popup. */
inline std::string SavePopupXml(const std::string& attributes = {}, bool artist = true, bool ok = true)
{
    const auto box = [](const std::string& name) {
        return "<textbox title=\"SP Save " + name + "\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" editable=\"1\"/>";
    };
    std::string children = box("Preset Name Editor") + box("Author Name Editor") + (artist ? box("Artist Name Editor") : "") +
                           box("Comment Name Editor") + ComboboxXml("SP Save Pack Selector", "item-type=\"Packs\"") +
                           ComboboxXml("SP Save Type Selector", "item-type=\"Types\"") +
                           "<button title=\"SP Save Buttons Cancel\" x=\"0\" y=\"200\" w=\"50\" h=\"20\"/>" +
                           (ok ? "<button title=\"SP Save Buttons Ok\" x=\"60\" y=\"200\" w=\"50\" h=\"20\"/>" : "") +
                           "<smartcomponent title=\"SP Toolbar_Save Title\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>";
    for (const char* category : {"Styles", "Genres"})
        children += std::string("<smartfilledcomponent title=\"SP Save Viewer Characteristics ") + category +
                    "\" x=\"0\" y=\"100\" w=\"400\" h=\"40\" item-h=\"30\"/>";
    return "<smartcomponent title=\"Panel\" x=\"0\" y=\"0\" w=\"400\" h=\"600\">"
           "<preset-save-popup title=\"SP\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" " +
           attributes + ">" + children + "</preset-save-popup>" + kPopup + "</smartcomponent>";
}

class PresetEditTest : public PresetPageTest
{
protected:
    PresetSavePopup* BuildSavePopup(const std::string& attributes = {}, bool artist = true, bool ok = true)
    {
        if (browser == nullptr)
            MakeBrowser();
        if (!Build(SavePopupXml(attributes, artist, ok)))
            return nullptr;
        auto* popup = dynamic_cast<PresetSavePopup*>(Find("SP"));
        if (popup != nullptr)
            popup->SetClock([] { return std::uint64_t{1'800'000'000}; });
        return popup;
    }
    /** P<index> of bank B as its row says. */
    PresetDataId Preset(int index) { return browser->GetPresetInfoByPath(paths[static_cast<std::size_t>(index)]); }
    /** Links the preset to a characteristic of a category. */
    void Characterise(const std::string& preset, const std::string& category, const std::string& characteristic)
    {
        Database& db = Model().GetDatabase();
        db.execute("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {category});
        db.execute("INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES (?, (SELECT key_id FROM "
                   "Characteristics_Types WHERE name = ?))",
                   {characteristic, category});
        db.execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ((SELECT key_id "
                   "FROM Preset_Id WHERE name = ?), (SELECT key_id FROM Characteristics WHERE name = ?))",
                   {preset, characteristic});
    }
    MessagePopup* Messages() const { return dynamic_cast<MessagePopup*>(Find("MessagePopup")); }

    /** The subtype vocabulary of the fixture: A {a1, a2}, B {b1}. */
    void UseSmallVocabulary()
    {
        PresetReferenceTables tables = Model().GetReferenceTables();
        tables.instrumentSubtypes = {{"A", {"a1", "a2"}}, {"B", {"b1"}}};
        Model().SetReferenceTables(std::move(tables));
    }
    BrowserCombobox* BuildCombobox(const std::string& attributes, const std::string& textTag = "textbox")
    {
        if (browser == nullptr)
            MakeBrowser();
        if (!Build(ComboboxXml("Combo", attributes, textTag) + kPopup))
            return nullptr;
        return dynamic_cast<BrowserCombobox*>(Find("Combo"));
    }
};

} // namespace Corvane::JuceCorvaneLib::Test
