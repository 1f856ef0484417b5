/*
 * Assembles a GUI description as text, has the fixture's builder turn it into components, and
 * gives tests the means to drive the result: lookup by title, slot calls by name and recording of
 * signals. BuildPage comes first, because it sets the page, list and header pointers that the
 * other helpers dereference without a check. Recorders attach to a component that is already
 * built, so they miss whatever was emitted during the build. The controller and its model outlive
 * a page, so state carries over when a test builds twice.
 */
#pragma once

// The browser page built by the UI builder from a GUI file over a real
// browser controller on five user presets (P0..P4 of bank B): its result
// list, header, search bar, filter lists and buttons, and a message popup.

#include "PresetListTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <functional>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

// The extra markup becomes the last child inside the page, so a test can add a component without
// restating the layout.
inline std::string PageXml(const std::string& extra, const std::string& searchBar)
{
    // The nine buttons share one rectangle, which does no harm because tests find them by title
    // and not by position.
    std::string buttons;
    for (const char* name : {"Variations Filter Button", "Types Filter Button", "Characteristics Filter Button",
                             "Packs Filter Button", "Artists Filter Button", "Browser Sound Banks Button",
                             "User Filter Button", "Liked Sounds Button", "All Sounds Button"})
        buttons += std::string("<button title=\"") + name + "\" x=\"0\" y=\"520\" w=\"20\" h=\"20\"/>";
    return "<presetbrowser title=\"Browser\" x=\"0\" y=\"0\" w=\"400\" h=\"600\">"
           "<presetbrowserresultlistheader title=\"PRL Header\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" " +
           kListStyle +
           ">"
           "<button title=\"PRL Header Favorites Button\" x=\"0\" y=\"5\" w=\"20\" h=\"20\"/>"
           "<button title=\"PRL Header Featured Button\" x=\"30\" y=\"5\" w=\"20\" h=\"20\"/>"
           "<button title=\"PRL Header Random\" x=\"60\" y=\"5\" w=\"20\" h=\"20\"/>"
           "<button title=\"PRL Header Sort Button 1\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
           "</presetbrowserresultlistheader>"
           "<presetbrowserresultlist title=\"PRL Body\" check-bounds=\"0\" x=\"0\" y=\"40\" w=\"400\" h=\"300\" " +
           kListStyle + "/>" + searchBar +
           "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"400\" w=\"400\" h=\"40\" item-h=\"30\"/>"
           "<smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"440\" w=\"400\" h=\"40\" item-h=\"30\"/>"
           "<smartcomponent title=\"Browse Panel Title Current Tag\" x=\"0\" y=\"480\" w=\"200\" h=\"20\"/>" +
           buttons + extra + "</presetbrowser>";
}

inline const std::string kPlainSearchBar =
    "<smartsearchbar title=\"searchbar\" x=\"0\" y=\"350\" w=\"300\" h=\"40\" editable=\"1\"/>";

// BuildPage appends this after the page's closing tag, which makes the popup a sibling of the page
// and not its child.
inline const std::string kPopup =
    "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
    "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
    "<smartcomponent title=\"MessagePopup Title Icon\" x=\"300\" y=\"0\" w=\"20\" h=\"20\"/>"
    "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"400\" h=\"100\"/>"
    "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
    "</message-popup>";

/** Every emission of one signal of a component, as text, through a slot
    of its own joined by the signal connector; onEmit runs after each. */
class Emissions : public DeclarativeUI::Slots
{
public:
    // The signal's signature is known only at run time, so the matching slot type is picked from
    // its entry. An unknown signal or an unlisted signature throws, which fails the test at once
    // instead of leaving an empty record.
    Emissions(DeclarativeUI::SmartComponent& component, const std::string& name,
              std::function<void()> onEmit = {})
        : mOnEmit(std::move(onEmit))
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!component.GetSignal(name, entry))
            throw std::runtime_error("no signal " + name);
        switch (entry.type)
        {
        // A signal without arguments is stored as an empty string, so the number of emissions
        // still shows.
        case DeclarativeUI::e_void_void: RegisterSlot<void()>("Record", [this] { Add(""); }); break;
        case DeclarativeUI::e_void_int:
            RegisterSlot<void(int)>("Record", [this](int v) { Add(std::to_string(v)); });
            break;
        case DeclarativeUI::e_void_string:
            RegisterSlot<void(const std::string&)>("Record", [this](const std::string& v) { Add(v); });
            break;
        case DeclarativeUI::e_void_string_int:
            // Both arguments go into one entry: an empty string with 0 reads ",0".
            RegisterSlot<void(const std::string&, int)>(
                "Record", [this](const std::string& v, int n) { Add(v + "," + std::to_string(n)); });
            break;
        default: throw std::runtime_error("unexpected signature of " + name);
        }
        // Connecting goes by slot name, so "Record" has to be registered before this.
        if (!DeclarativeUI::SignalConnector(&component, this).Connect(name, "Record"))
            throw std::runtime_error("cannot record " + name);
    }
    const std::vector<std::string>& Values() const { return mValues; }

private:
    void Add(const std::string& value)
    {
        // Stored before the callback runs, so the callback already finds this emission in
        // Values().
        mValues.push_back(value);
        if (mOnEmit)
            mOnEmit();
    }
    std::vector<std::string> mValues;
    std::function<void()> mOnEmit;
};

class PresetPageTest : public PresetListTest
{
protected:
    /** The page over P0..P4; null on a failed build. */
    PresetBrowser* BuildPage(const std::string& extra = {}, const std::string& searchBar = kPlainSearchBar,
                             bool withBrowser = true)
    {
        // An existing controller is kept, so a second build in one test works on the same model.
        if (withBrowser && browser == nullptr)
            MakeBrowser();
        // A failed build returns before the pointers are touched; they then still hold what an
        // earlier build set.
        if (!Build(PageXml(extra, searchBar) + kPopup))
            return nullptr;
        // The cast gives null when a placeholder stands in the page's place, so null can come back
        // although the GUI built.
        page = dynamic_cast<PresetBrowser*>(Find("Browser"));
        list = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        header = dynamic_cast<PresetBrowserResultListHeader*>(Find("PRL Header"));
        return page;
    }
    Button* ButtonNamed(const std::string& name) const { return dynamic_cast<Button*>(Find(name)); }
    // Signature is spelled out by the caller and has to match the slot's, as in
    // Slot<void(int)>("HandleTabSwitch", 1).
    template <typename Signature, typename... Arguments>
    void Slot(const std::string& name, Arguments&&... arguments)
    {
        DeclarativeUI::Test::SlotFunctionCall<Signature>(*page, name, std::forward<Arguments>(arguments)...);
    }
    /** The result list's preset names, in order. */
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SBrowserRow& row : list->GetRows())
            names.push_back(row.text0);
        return names;
    }
    /** The manager's current preset: P<index> of bank B. */
    void MakeCurrent(int index)
    {
        PresetData record;
        record.id.name = "P" + std::to_string(index);
        record.id.pack = "B";
        record.id.instrumentType = 2;
        mManager.SetCurrentPreset(record);
    }

    // Not owned: the component tree holds the page, and this pointer dangles once the tree's
    // children are deleted.
    PresetBrowser* page = nullptr;
    PresetBrowserResultListHeader* header = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Test
