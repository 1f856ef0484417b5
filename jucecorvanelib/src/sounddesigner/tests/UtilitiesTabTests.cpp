// The Utilities tab on a virtual X display: what each control hands to its
// operation (through a recording runner), the typeahead parameter field
// with its popup, and the tab in the real sound-designer window.
#include "SoundDesignerGuiTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"
#include "jucecorvanelib/src/sounddesigner/Tab.h"
#include "jucecorvanelib/src/sounddesigner/TabUtils.h"
#include "jucecorvanelib/src/sounddesigner/TypeaheadEditor.h"
#include "jucecorvanelib/src/sounddesigner/TypeaheadPopupMenu.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

// Tests call the tab's and the field's handlers directly (buttonClicked, keyPressed, mouseDown,
// timerCallback), so results can be checked on the next line without a message loop. OpenTab()
// builds a TabUtils over the fixture's controller, and its runner copies what the controls ask for
// into `requests`. Checks then read that vector, or the message the controller last showed.
// TypeaheadTest reuses the fixture, but puts a lone TypeaheadEditor on the desktop, because popup
// placement and keyboard focus need a real window. The last test builds the whole window with its
// own controller.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> SoundDesignerGuiTest::sInitialiser;

namespace
{
using Request = TabUtils::Request;

// Owns the tab, while the controller the tab refers to belongs to the base fixture.
class UtilitiesTabTest : public SoundDesignerGuiTest
{
protected:
    /** The tab over an indexed pack, its requests recorded instead of run. */
    TabUtils& OpenTab(bool record = true)
    {
        // Tests that need presets on disk call WritePreset() before OpenTab(), so that the browser
        // set up here finds them.
        Browser();
        Controller& controller = Make();
        // The same recorder serves as observer and as info bar: it logs task ends in tabsDone and
        // counts messages in messagesShown.
        controller.AddObserver(&mObserver);
        controller.SetInfoBar(&mObserver);
        tab = std::make_unique<TabUtils>(controller);
        // With `record` false the tab keeps its own runner, and a button press really carries out
        // the operation on the preset files.
        if (record)
            tab->SetRunner([this](const Request& request) {
                // The request arrives by reference, so a copy is kept for checks made after the
                // handler has returned.
                requests.push_back(request);
                return true;
            });
        // The exact bounds in LayoutNeverGoesNegative are worked out for this size.
        tab->setSize(1000, 640);
        return *tab;
    }

    // Builds a left-over-free click whose event time and mouse-down time are both `when`, in
    // milliseconds. The time matters: the typeahead field takes two events with the same time for
    // one click.
    static juce::MouseEvent Click(juce::Component& on, int when)
    {
        const juce::Time time(static_cast<juce::int64>(when));
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, {}, 0.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, &on, &on, time, {2.0f, 2.0f}, time, 1, false);
    }

    // The tab refers to the controller, so it is destroyed here, before the base fixture releases
    // its members.
    ~UtilitiesTabTest() override { tab.reset(); }

    std::unique_ptr<TabUtils> tab;
    // Kept in the order of the presses. Tests either read back() or clear the vector before
    // checking its size.
    std::vector<Request> requests;
};

// Lists the selectable entries only: getNumItems() leaves out separators, which is why the
// designer test walks the menu itself to find them.
std::vector<std::string> ItemTexts(juce::ComboBox& box)
{
    std::vector<std::string> texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.push_back(box.getItemText(i).toStdString());
    return texts;
}
} // namespace

//--- The tab ------------------------------------------------------------------

TEST_F(UtilitiesTabTest, OperatorDecidesGetOrSetAndTheValueRestriction)
{
    TabUtils& utilities = OpenTab();
    juce::TextEditor& value = utilities.GetParameterValue();
    EXPECT_EQ(utilities.GetGetSetButton().getButtonText(), "GET");

    // Ids 7 and 8 write a value and turn the button to SET; the comparison operators, ids 1 to 6,
    // filter and turn it to GET.
    for (const int setId : {7, 8}) // "=", "New"
    {
        // The synchronous notification runs the tab's change handler before the call returns, so
        // the button text is already up to date on the next line.
        utilities.GetOperatorBox().setSelectedId(setId, juce::sendNotificationSync);
        EXPECT_EQ(utilities.GetGetSetButton().getButtonText(), "SET");
        value.clear();
        // insertTextAtCaret() passes through the editor's input filter, as typing does. setText()
        // would bypass it and prove nothing about the restriction.
        value.insertTextAtCaret("any text at all, 25 chars");
        EXPECT_EQ(value.getText(), "any text at all, 25 chars");
    }
    // Going back to a comparison brings the restriction back for new input, but does not cut the
    // 25 characters already there.
    utilities.GetOperatorBox().setSelectedId(2, juce::sendNotificationSync); // ">="
    EXPECT_EQ(utilities.GetGetSetButton().getButtonText(), "GET");
    EXPECT_EQ(value.getText(), "any text at all, 25 chars") << "typed text stays";
    value.clear();
    // Dropping "a" and "b" leaves "1.50123456789", which is 13 characters; the limit of ten cuts
    // that to "1.50123456".
    value.insertTextAtCaret("a1.5b0123456789");
    EXPECT_EQ(value.getText(), "1.50123456") << "ten characters of digits and points";
}

TEST_F(UtilitiesTabTest, GetAndSetHandTheirInputsOver)
{
    TabUtils& utilities = OpenTab();
    utilities.GetParameterName().GetEditor().setText("Cutoff", false);

    utilities.GetOperatorBox().setSelectedId(1, juce::sendNotificationSync);
    // "1..2" holds nothing but digits and points, so the input restriction would let it in.
    // Whether it is a number is decided when the button is pressed.
    utilities.GetParameterValue().setText("1..2", false);
    // Calling the handler directly keeps the press synchronous; JUCE's triggerClick() would post
    // it to the message queue.
    utilities.buttonClicked(&utilities.GetGetSetButton());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Wrong value"), 0));
    // A refused value still reports one task end to the observers, although no request was made.
    EXPECT_EQ(mObserver.tabsDone, std::vector<int>{0});
    utilities.GetParameterValue().setText("", false);
    utilities.buttonClicked(&utilities.GetGetSetButton());
    EXPECT_TRUE(requests.empty()) << "an empty value is no number";

    // Pairs of operator id and comparison code. The code is not simply id - 1: ids 2 and 3 map to
    // 2 and 1, and ids 4 and 5 map to 4 and 3. Reordering the box without its mapping would
    // silently filter the wrong way.
    const struct
    {
        int id;
        int code;
    } comparisons[] = {{1, 0}, {2, 2}, {3, 1}, {4, 4}, {5, 3}, {6, 5}};
    for (const auto& c : comparisons)
    {
        utilities.GetOperatorBox().setSelectedId(c.id, juce::sendNotificationSync);
        utilities.GetParameterValue().setText("0.5", false);
        utilities.buttonClicked(&utilities.GetGetSetButton());
        // back() on an empty vector is undefined, so the test stops here if the first press
        // recorded nothing.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().operation, Request::kFilterPresetsByParameter);
        EXPECT_EQ(requests.back().comparison, c.code) << utilities.GetOperatorBox().getText();
        EXPECT_FLOAT_EQ(requests.back().value, 0.5f);
        EXPECT_EQ(requests.back().text, "Cutoff");
    }

    // "New" sends the text as typed in valueText, so "abc" is accepted where a comparison would
    // refuse it. `add` marks that the parameter may be created, and the request is meant for the
    // worker.
    utilities.GetOperatorBox().setSelectedId(8, juce::sendNotificationSync);
    utilities.GetParameterValue().setText("abc", false);
    utilities.buttonClicked(&utilities.GetGetSetButton());
    EXPECT_EQ(requests.back().operation, Request::kSetParameterOnPresets);
    EXPECT_EQ(requests.back().valueText, "abc");
    EXPECT_TRUE(requests.back().add);
    EXPECT_TRUE(requests.back().onWorker);
}

TEST_F(UtilitiesTabTest, ButtonsPassTheirInputs)
{
    TabUtils& utilities = OpenTab();
    // No notification is needed, because the handler reads the boxes at the moment of the press.
    // Position id 2 gives prefix = false and mode id 1 gives add = true.
    utilities.GetAffixPosition().setSelectedId(2, juce::dontSendNotification);
    utilities.GetAffixMode().setSelectedId(1, juce::dontSendNotification);
    // The leading space is part of the affix and has to arrive untrimmed.
    utilities.GetAffixText().setText(" B", false);
    utilities.buttonClicked(&utilities.GetAffixButton());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, Request::kChangeAffix);
    EXPECT_FALSE(requests[0].prefix);
    EXPECT_TRUE(requests[0].add);
    EXPECT_EQ(requests[0].text, " B");

    // Button 0 stands for all macros and sends no index. Button n sends the zero-based index n -
    // 1, so button 4 gives 3 and button 1 gives 0. Renaming goes to the worker, while resetting
    // stays on the calling thread.
    const struct
    {
        juce::TextButton* button;
        Request::Operation operation;
        std::optional<unsigned> index;
        bool onWorker;
    } macros[] = {
        {&utilities.GetRenameMacroButton(4), Request::kRenameMacros, 3u, true},
        {&utilities.GetRenameMacroButton(0), Request::kRenameMacros, std::nullopt, true},
        {&utilities.GetResetMacroButton(1), Request::kResetMacros, 0u, false},
        {&utilities.GetResetMacroButton(0), Request::kResetMacros, std::nullopt, false},
    };
    for (const auto& m : macros)
    {
        // Cleared for each button, so that a size of 1 proves the press made exactly one request.
        requests.clear();
        utilities.buttonClicked(m.button);
        ASSERT_EQ(requests.size(), 1u) << m.button->getButtonText();
        EXPECT_EQ(requests[0].operation, m.operation);
        EXPECT_EQ(requests[0].macroIndex, m.index) << m.button->getButtonText();
        EXPECT_EQ(requests[0].onWorker, m.onWorker);
    }

    requests.clear();
    // Row 5 of the table has item id 6, as ids are the row number plus one. The expected type is
    // looked up by name, so the check does not depend on the box's own arithmetic.
    const std::string name = InstrumentTypeTable()[5].baseName;
    utilities.GetInstrumentBox().setSelectedId(6, juce::dontSendNotification);
    utilities.buttonClicked(&utilities.GetInstrumentButton());
    utilities.buttonClicked(&utilities.GetFormatButton());
    utilities.buttonClicked(&utilities.GetReformatButton());
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].operation, Request::kSetInstrumentId);
    EXPECT_EQ(requests[0].instrumentType, GetInstrumentTypeFromName(name));
    EXPECT_EQ(requests[1].operation, Request::kFormatPresetNames);
    EXPECT_EQ(requests[2].operation, Request::kReformatMacros);
}

TEST_F(UtilitiesTabTest, InstrumentAndDesignerLists)
{
    // Zoe appears in two packs and is written before Ann, so the expected list shows both that
    // duplicates are merged and that names are sorted.
    WritePreset("Factory/One/A", [](PresetData& p) { p.id.soundDesigner = "Zoe"; });
    WritePreset("Factory/One/B", [](PresetData& p) { p.id.soundDesigner = "Ann"; });
    WritePreset("Factory/Two/C", [](PresetData& p) { p.id.soundDesigner = "Zoe"; });
    TabUtils& utilities = OpenTab();

    juce::ComboBox& instruments = utilities.GetInstrumentBox();
    // `item` counts positions in the box, `type` counts table rows. They drift apart as soon as a
    // row without a name is skipped, yet the item id stays type + 1, so an id still leads back to
    // its row.
    int item = 0;
    for (int type = 0; type < TabUtils::kOfferedInstrumentTypes; ++type)
    {
        const std::string& name = InstrumentTypeTable()[static_cast<std::size_t>(type)].baseName;
        if (name.empty())
            continue;
        // Stops before reading past the end of the box if it holds fewer items than the table has
        // names.
        ASSERT_LT(item, instruments.getNumItems());
        EXPECT_EQ(instruments.getItemText(item).toStdString(), name);
        EXPECT_EQ(instruments.getItemId(item), type + 1);
        ++item;
    }
    EXPECT_EQ(instruments.getNumItems(), item) << "type 104 is not offered";

    juce::ComboBox& designers = utilities.GetDesignersBox();
    EXPECT_EQ(ItemTexts(designers), (std::vector<std::string>{"ALL", "Ann", "Zoe"}));
    std::vector<bool> separators;
    // Iterating over the root menu also visits separators, so it yields four entries for three
    // names: ALL, the separator, Ann, Zoe.
    for (juce::PopupMenu::MenuItemIterator it(*designers.getRootMenu()); it.next();)
        separators.push_back(it.getItem().isSeparator);
    EXPECT_EQ(separators, (std::vector<bool>{false, true, false, false}));

    // Choosing a designer is enough to send the request; no button is involved. Id 3 is Zoe, the
    // third selectable entry.
    designers.setSelectedId(3, juce::sendNotificationSync);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, Request::kFilterPresetsByDesigner);
    EXPECT_EQ(requests[0].text, "Zoe");
}

TEST_F(UtilitiesTabTest, VariationRowOnlyForAnFxWithHiddenVariations)
{
    TabUtils& plain = OpenTab();
    EXPECT_FALSE(plain.GetVariationBox().isVisible()) << "the product's type is no FX";
    // The first tab goes before a second one is built over the same controller with a different
    // lookup result.
    tab.reset();

    // Set before the second tab is constructed, because the row is expected to be visible straight
    // after construction.
    mController->variationLookup = [] {
        Controller::ProductVariations table;
        table.category = kEffectCategory;
        table.hasEntry = true;
        table.parameterName = "Variation";
        // The empty name in the middle stands for a variation that must not be offered.
        table.names = {"A", "", "C"};
        return table;
    };
    tab = std::make_unique<TabUtils>(*mController);
    // The runner belongs to the tab object, so the new tab needs its own.
    tab->SetRunner([this](const Request& request) {
        requests.push_back(request);
        return true;
    });
    EXPECT_TRUE(tab->GetVariationBox().isVisible());
    EXPECT_TRUE(tab->GetVariationButton().isVisible());
    EXPECT_EQ(ItemTexts(tab->GetVariationBox()), (std::vector<std::string>{"A", "C"}));
    // Ids here count the entries shown, not the places in `names`: "C" is third in the table but
    // second in the box, so its id is 2. The instrument box numbers its items the other way.
    tab->GetVariationBox().setSelectedId(2, juce::dontSendNotification);
    tab->buttonClicked(&tab->GetVariationButton());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, Request::kConvertToVariation);
    EXPECT_EQ(requests[0].text, "C");
}

TEST_F(UtilitiesTabTest, LayoutNeverGoesNegative)
{
    TabUtils& utilities = OpenTab();
    // 1000 x 640 comes last so that the exact checks below see that layout. Passing through 0 x 0
    // also forces a new layout, since JUCE calls resized() only when the size changes.
    for (const auto& size : {std::make_pair(100, 60), std::make_pair(0, 0), std::make_pair(1000, 640)})
    {
        utilities.setSize(size.first, size.second);
        for (juce::Component* child : utilities.getChildren())
        {
            EXPECT_GE(child->getWidth(), 0);
            EXPECT_GE(child->getHeight(), 0);
            EXPECT_LE(child->getRight(), size.first);
            EXPECT_LE(child->getBottom(), size.second);
        }
    }
    // 1000 x 640: d = 20, the parameter row at 13d + 4.
    EXPECT_EQ(utilities.GetGetSetButton().getBounds(), juce::Rectangle<int>(100 + 600, 264, 100, 20));
    // With d = 20 the macro row lies at 10d = 200, and the button for macro 4 starts four widths
    // of 50 to the right of x = 250.
    EXPECT_EQ(utilities.GetRenameMacroButton(4).getBounds(), juce::Rectangle<int>(250 + 200, 200, 50, 20));
}

TEST_F(UtilitiesTabTest, CheckAndTheRealRunnerOnTheMessageThread)
{
    // Only preset A carries a macro name, so the reset has something to remove there and must cope
    // with its absence in B.
    WritePreset("Factory/One/A", [](PresetData& p) { p.stringValues["__Macro1_Name"] = "Dark"; });
    WritePreset("Factory/One/B");
    TabUtils& utilities = OpenTab(false);
    ASSERT_TRUE(mController->LoadPack("One"));

    // Put to false first, so that the true below can only come from the check itself.
    mController->sameInstrument = false;
    utilities.buttonClicked(&utilities.GetCheckButton());
    EXPECT_TRUE(mController->sameInstrument);
    EXPECT_EQ(mController->GetMessageAndKind(),
              std::make_pair(std::string("All presets shared the same instrument"), 1));

    // Resetting does not use the worker, so the message and the changed file can be read as soon
    // as the handler returns.
    utilities.buttonClicked(&utilities.GetResetMacroButton(0));
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Reset Macros Done"), 1));
    PresetData record;
    // Reads the file back from disk, which proves the reset was saved and not merely made in
    // memory.
    ASSERT_TRUE(PresetData::ReadPresetFile(Root() + "/Trellion 3/Factory/One/A", record, PresetData::kReadPlain));
    // The key has to be gone from the record; an empty value under it would still count as 1.
    EXPECT_EQ(record.stringValues.count("__Macro1_Name"), 0u);
    mController->AcknowledgeFinishedTask();
}

//--- The typeahead field --------------------------------------------------------

namespace
{
// Inherits Click() and the observer from the tab's fixture. These tests leave `tab` null and work
// on `field` alone.
class TypeaheadTest : public UtilitiesTabTest
{
protected:
    // Builds the field inside a visible desktop window. SetParameterNames() or a click must then
    // supply names before typed text can bring up suggestions.
    TypeaheadEditor& Field()
    {
        Browser();
        Controller& controller = Make();
        controller.SetInfoBar(&mObserver);
        holder = std::make_unique<juce::Component>();
        field = std::make_unique<TypeaheadEditor>(controller);
        // Replaces the query for the front process with a flag, so a test can send the application
        // to the background at will.
        field->isForegroundProcess = [this] { return foreground; };
        holder->setBounds(100, 100, 400, 100);
        // The height of 24 returns in the popup test, where the popup starts 24 below the field's
        // top.
        field->setBounds(10, 10, 200, 24);
        holder->addAndMakeVisible(*field);
        // Gives the holder a native window. Without one the field has no true screen position and
        // cannot take the keyboard focus.
        holder->addToDesktop(0);
        holder->setVisible(true);
        return *field;
    }
    /** Text typed into the field: the change as the editor reports it. */
    void Type(const juce::String& text)
    {
        // `false` suppresses the editor's own change message, so the handler on the next line runs
        // exactly once per call.
        field->GetEditor().setText(text, false);
        field->textEditorTextChanged(field->GetEditor());
    }
    // The field goes before its parent, and both go before the controller held by the base
    // fixture.
    ~TypeaheadTest() override
    {
        field.reset();
        holder.reset();
    }

    std::unique_ptr<juce::Component> holder;
    std::unique_ptr<TypeaheadEditor> field;
    bool foreground = true;
};
} // namespace

TEST_F(TypeaheadTest, SuggestsNamesHoldingTheTextAndPlacesThePopup)
{
    TypeaheadEditor& typeahead = Field();
    typeahead.SetParameterNames({"Cutoff", "Filter Cutoff", "Reso"});
    // The match ignores case and may start anywhere in the name: "CUT" finds "Filter Cutoff" as
    // well as "Cutoff", in the order the names were given.
    Type("CUT");
    EXPECT_EQ(typeahead.GetSuggestions(), (std::vector<std::string>{"Cutoff", "Filter Cutoff"}));
    ASSERT_NE(typeahead.GetPopup(), nullptr);
    EXPECT_EQ(typeahead.GetPopup()->GetEntries(), typeahead.GetSuggestions());
    EXPECT_TRUE(typeahead.GetPopup()->isOnDesktop());
    EXPECT_TRUE(typeahead.isTimerRunning());

    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i)
        many.push_back("Param " + std::to_string(i));
    typeahead.SetParameterNames(many);
    Type("param");
    // Fetched again after the second Type(), as a pointer from the first popup may no longer be
    // valid.
    TypeaheadPopupMenu* popup = typeahead.GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getNumRows(), 20);
    const juce::Point<int> corner = typeahead.getScreenPosition();
    // All 20 names become rows, but the height stops at 15 of them and the rest are reached by
    // scrolling. The width is 500 although the field is 200 wide.
    EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(corner.x, corner.y + 24, 500,
                                                       popup->GetList().getRowHeight() * 15));

    // Without a match both the popup and its timer go, so no timer keeps running for a popup that
    // is not there.
    Type("nothing like it");
    EXPECT_EQ(typeahead.GetPopup(), nullptr);
    EXPECT_FALSE(typeahead.isTimerRunning());
}

TEST_F(TypeaheadTest, CursorDownEntersThePopupAndTypingGoesOnInTheField)
{
    TypeaheadEditor& typeahead = Field();
    typeahead.SetParameterNames({"Cutoff", "Cutoff 2"});
    typeahead.GetEditor().grabKeyboardFocus();
    Type("cut");
    ASSERT_NE(typeahead.GetPopup(), nullptr);
    juce::ListBox& list = typeahead.GetPopup()->GetList();

    // Shift with cursor down is not consumed, which leaves it to the editor.
    EXPECT_FALSE(typeahead.keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0),
                                      &typeahead.GetEditor()));
    EXPECT_TRUE(typeahead.keyPressed(juce::KeyPress(juce::KeyPress::downKey), &typeahead.GetEditor()));
    EXPECT_EQ(list.getSelectedRow(), 0);
    EXPECT_EQ(list.getNumSelectedRows(), 1);
    // `true` also accepts focus held by a child component of the list.
    EXPECT_TRUE(list.hasKeyboardFocus(true));

    // Puts the caret behind "cut", so the forwarded letter gives "cuto" and does not land
    // elsewhere in the text.
    typeahead.GetEditor().moveCaretToEnd();
    // The key is reported as coming from the popup. The field passes it to its editor and takes
    // the focus back, so the user can go on typing after entering the list.
    EXPECT_TRUE(typeahead.keyPressed(juce::KeyPress('o', {}, 'o'), typeahead.GetPopup()));
    EXPECT_EQ(typeahead.GetText(), "cuto");
    EXPECT_TRUE(typeahead.GetEditor().hasKeyboardFocus(false));
}

TEST_F(TypeaheadTest, WarningEntryIgnoresClicksButReturnCopiesIt)
{
    TypeaheadEditor& typeahead = Field();
    ASSERT_FALSE(mController->sameInstrument);
    // Messages may have been shown during setup, so the test counts from here.
    const int shown = mObserver.messagesShown;
    // Without one shared instrument there are no names to fetch, and a click adds the warning text
    // as an entry instead. Times 1000, 1000 and 2000 are two clicks, hence two entries and two
    // messages.
    typeahead.mouseDown(Click(typeahead.GetEditor(), 1000));
    typeahead.mouseDown(Click(typeahead.GetEditor(), 1000)); // the same click heard twice
    typeahead.mouseDown(Click(typeahead.GetEditor(), 2000));
    EXPECT_EQ(typeahead.GetParameterNames(),
              (std::vector<std::string>(2, TypeaheadEditor::kWarningText))) << "one copy per click";
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string(TypeaheadEditor::kWarningText), 0));
    EXPECT_EQ(mObserver.messagesShown, shown + 2);

    Type("press");
    TypeaheadPopupMenu* popup = typeahead.GetPopup();
    ASSERT_NE(popup, nullptr);
    // The mouse path refuses the warning entry: the text stays "press" and the same popup remains
    // open.
    popup->listBoxItemClicked(0, Click(*popup, 3000));
    EXPECT_EQ(typeahead.GetText(), "press");
    EXPECT_EQ(typeahead.GetPopup(), popup);
    // The Return path has no such exception and copies the entry into the field. This closes the
    // popup, so `popup` must not be used afterwards.
    popup->returnKeyPressed(0);
    EXPECT_EQ(typeahead.GetText(), TypeaheadEditor::kWarningText);
    EXPECT_EQ(typeahead.GetPopup(), nullptr) << "a chosen entry closes the popup";
}

TEST_F(TypeaheadTest, AClickWithOneInstrumentFetchesItsNames)
{
    TypeaheadEditor& typeahead = Field();
    typeahead.SetPart(0);
    mManager.parameterNames = {"Cutoff", "Reso"};
    // This flag makes the click ask the manager for real names in place of the warning; the
    // manager is asked for the part given to SetPart().
    mController->sameInstrument = true;
    typeahead.mouseDown(Click(typeahead.GetEditor(), 1000));
    EXPECT_EQ(typeahead.GetParameterNames(), (std::vector<std::string>{"Cutoff", "Reso"}));
    EXPECT_EQ(mManager.idsAskedForPart, std::vector<std::int32_t>{0});
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Retrieving parameters"), 2));
    ASSERT_NE(typeahead.GetPopup(), nullptr) << "an empty text offers every name";

    juce::Component elsewhere;
    // A later time is needed here: with 1000 again the event would pass for the click already
    // handled.
    typeahead.mouseDown(Click(elsewhere, 2000));
    EXPECT_EQ(typeahead.GetPopup(), nullptr) << "a click outside closes it";
}

TEST_F(TypeaheadTest, TheTimerClosesThePopupWhenAnotherProcessIsInFront)
{
    TypeaheadEditor& typeahead = Field();
    typeahead.SetParameterNames({"Cutoff"});
    typeahead.GetEditor().grabKeyboardFocus();
    Type("c");
    ASSERT_NE(typeahead.GetPopup(), nullptr);
    // Called by hand, so the test does not have to wait for the real timer.
    typeahead.timerCallback();
    EXPECT_NE(typeahead.GetPopup(), nullptr) << "focus in the field keeps it";
    // The focus is still in the field, so the process flag alone decides that the popup closes.
    foreground = false;
    typeahead.timerCallback();
    EXPECT_EQ(typeahead.GetPopup(), nullptr);
    EXPECT_FALSE(typeahead.isTimerRunning());
}

TEST_F(TypeaheadTest, TaskDoneLoadsTheFirstPresetOfTheSource)
{
    WritePreset("Factory/One/A");
    WritePreset("Factory/One/B");
    TypeaheadEditor& typeahead = Field();
    ASSERT_TRUE(mController->LoadPack("One"));
    // 1 is the place of the Utilities tab in the window, and the field reacts to task ends of that
    // tab only.
    typeahead.OnTaskDone(1);
    EXPECT_TRUE(mBrowser->loads.empty()) << "without one instrument nothing loads";

    mController->sameInstrument = true;
    typeahead.OnTaskDone(0);
    EXPECT_TRUE(mBrowser->loads.empty()) << "another tab";
    typeahead.OnTaskDone(1);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    // Of A and B the first one is loaded, synchronously, so the check can follow at once.
    EXPECT_EQ(mBrowser->loads[0].path, Root() + "/Trellion 3/Factory/One/A");
    EXPECT_FALSE(mBrowser->loads[0].asynchronous);
    EXPECT_EQ(mBrowser->loads[0].marker, 0);
    EXPECT_EQ(mBrowser->loads[0].readFlags, 3);

    // Only the name is set, and that is enough for the field to see A as loaded and skip a second
    // load.
    PresetData current;
    current.id.name = "A";
    mManager.SetCurrentPreset(current);
    typeahead.OnTaskDone(1);
    EXPECT_EQ(mBrowser->loads.size(), 1u) << "the first preset is already loaded";
}

//--- In the window ----------------------------------------------------------------

namespace
{
// The real window with a controller that works on the test's folder and reference data.
class UtilitiesWindow : public SoundDesignerWindow
{
public:
    UtilitiesWindow(IPresetManager* manager, std::string root)
        : SoundDesignerWindow(manager, true, 1280.0f, 800.0f), presetsRoot(std::move(root))
    {
    }

protected:
    // presetsRoot is set only after the base constructor has run, and a virtual call from that
    // constructor would not reach this override. The controller therefore has to be created later,
    // which is why tests call Initialise() as a separate step.
    std::unique_ptr<SoundDesignerModeController> CreateController() override
    {
        SoundDesignerModeController::Options options;
        options.presetsRoot = presetsRoot;
        options.references = TestReferences();
        // Returns a null pointer, so this window works without a spell checker.
        options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
        return std::make_unique<SoundDesignerModeController>(presetManager, 2, std::move(options));
    }

private:
    std::string presetsRoot;
};
} // namespace

TEST_F(UtilitiesTabTest, TheWindowShowsTheUtilitiesPage)
{
    Browser();
    UtilitiesWindow window(&mManager, Root());
    window.Initialise();
    // isShowing() below is true only if every parent is visible too, the window included.
    window.setVisible(true);
    Tab& tabs = *window.GetTabs();
    ASSERT_GE(tabs.getNumTabs(), 2);
    EXPECT_EQ(tabs.getTabNames()[1], "Utilities");
    auto* utilities = dynamic_cast<TabUtils*>(tabs.getTabContentComponent(1));
    ASSERT_NE(utilities, nullptr);
    // Switching pages also updates the controller's currentTab, which the toolbar consults before
    // it validates.
    tabs.setCurrentTabIndex(1);
    EXPECT_EQ(window.GetController()->currentTab, 1);
    EXPECT_TRUE(utilities->isShowing());
    EXPECT_GT(utilities->GetGetSetButton().getWidth(), 0);

    // Raised only now, so that the first window is built with all its tabs and the second one in
    // validator mode.
    mManager.validatorMarker = true;
    UtilitiesWindow validator(&mManager, Root());
    validator.Initialise();
    EXPECT_EQ(validator.GetTabs()->getNumTabs(), 1) << "validator mode keeps only Validation";
}
