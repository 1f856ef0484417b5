// The sample browser's lists built from GUI snippets inside a zoomable
// parent beside the editor's message popup, with sample trees in
// temporary folders and owners that record what the lists tell them.

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::Test::EventOn;
using Strings = std::vector<std::string>;

// MakeList appends this to each GUI it builds, and Popup() finds it by the title "MessagePopup".
inline const char* const kSamplePopup =
    "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
    "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
    "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"100\"/>"
    "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 3\" x=\"200\" y=\"160\" w=\"90\" h=\"30\"/>"
    "</message-popup>";

/** Every call of the list owners, as "Call:arguments". */
struct RecordingOwner : NewSampleBankList::Owner, NewSampleList::Owner
{
    void BankSelected(const std::string& name, bool isFactory) override
    {
        calls.push_back("BankSelected:" + name + (isFactory ? ",factory" : ",user"));
    }
    void BankRemoved(const std::string& name) override { calls.push_back("BankRemoved:" + name); }
    void GoToSampleList() override { calls.push_back("GoToSampleList"); }
    void GoToBankList() override { calls.push_back("GoToBankList"); }
    // The marker appears for the empty entry only: path "p" at depth 2 is recorded as
    // "SampleSelected:p,empty,2" or as "SampleSelected:p,2".
    void SampleSelected(const std::string& path, bool emptyEntry, std::int64_t depth) override
    {
        calls.push_back("SampleSelected:" + path + (emptyEntry ? ",empty," : ",") + std::to_string(depth));
    }
    void SampleCued(const std::string& path, std::int64_t depth) override
    {
        calls.push_back("SampleCued:" + path + "," + std::to_string(depth));
    }
    void SampleRemoved(const std::string& path) override { calls.push_back("SampleRemoved:" + path); }
    void CloseRequested(const std::string& path) override { calls.push_back("CloseRequested:" + path); }

    // Hands over the calls so far and leaves the record empty, so the next Take() shows only what
    // happened in between. Tests call it once before an action to drop the calls made during
    // set-up.
    Strings Take()
    {
        Strings taken;
        taken.swap(calls);
        return taken;
    }
    Strings calls;
};

// Base for tests of a single list. A test calls MakeList, gives the list its owner and folder,
// drives it, then reads the calls from the owner.
class SampleListsTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        // Comes before the base set-up, and so before any MakeList call asks the builder for these
        // elements.
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
    }

    /** The list "L" inside the zoomable "Z", beside the popup. */
    template <typename W>
    W* MakeList(const std::string& element, const std::string& attributes, int width = 300)
    {
        const std::string w = std::to_string(width);
        // The attributes are pasted in as they are, so the caller writes them as name="value"
        // pairs. The parent stays 200 high, and a list that grows beyond that has to scroll.
        const std::string gui = "<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"" + w +
                                "\" h=\"200\" attached_comp=\"L\"><" + element + " title=\"L\" x=\"0\" y=\"0\" w=\"" +
                                w + "\" h=\"200\" " + attributes + "/></zoomablecomponent>" + kSamplePopup;
        // Clears what an earlier call built, so "L", "Z" and the popup are found once only.
        // Pointers from that earlier call must not be used afterwards.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        // Null when "L" is not a W, just as after a failed build, so callers check the result
        // before use.
        return dynamic_cast<W*>(Find("L"));
    }

    static Strings Names(const NewSampleBrowserList& list)
    {
        Strings names;
        for (std::size_t i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItem(static_cast<std::int64_t>(i))->GetItemName());
        return names;
    }
    // The text a row shows, where Names() gives the item's name; the two are compared separately.
    static Strings Labels(const NewSampleBrowserList& list)
    {
        Strings labels;
        for (std::size_t i = 0; i < list.GetItemCount(); ++i)
            labels.push_back(list.GetItem(static_cast<std::int64_t>(i))->GetText());
        return labels;
    }
    // Sends the release alone, without a press before it, at a point near the item's top left
    // corner.
    static void Click(NewSampleBrowserItem& item) { item.mouseUp(EventOn(item, 5.0f, 5.0f)); }
    // Calls the list directly, so no window or keyboard focus is needed. The result tells whether
    // the list used the key.
    static bool Press(juce::Component& list, int key) { return list.keyPressed(juce::KeyPress(key)); }

    // Needs a successful MakeList first, because the popup is dereferenced without a check.
    MessagePopup& Popup() { return *dynamic_cast<MessagePopup*>(Find("MessagePopup")); }

    ::Corvane::Test::TempFolder tree;
    RecordingOwner owner;
};

} // namespace Corvane::JuceCorvaneLib::Test
