// The filter list view built from GUI files: its attribute record, the item
// pool and its filling, selection and clicks, the matching modes, colours,
// and the grid and flow layouts.

#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayersManager.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::EventOn;

// Builds filter list views, mostly from short GUI texts, fills them with names and checks the
// resulting items, signals and bounds. View and ViewIn throw the previous GUI away, so a view or
// item pointer from an earlier call must not be used after the next one. Fill puts the names on a
// pool of items, the layout then places these as a flow or, with elem-by-row, as a grid, and
// clicks, slots or direct calls change the selection. A SignalLog collects what the view reports,
// and Take empties it between steps.
class FilterListTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        // The browser views are registered before the base prepares the builder, which has to know
        // the simplefilledcomponent element.
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
    }

    /** A view "V" 300 wide from the attributes; null on failure. */
    SimpleFilledComponent* View(const std::string& attributes, const std::string& sections = {})
    {
        // The old components go first and a new builder follows, so one test can build several
        // views in turn, all named "V".
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        // The layout numbers in the tests below start from this width of 300.
        if (!Build(DeclarativeUI::Test::Gui(
                "<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" " + attributes + "/>",
                sections)))
            return nullptr;
        // Also null when something else than a filter list carries the name "V".
        return dynamic_cast<SimpleFilledComponent*>(Find("V"));
    }
    /** The view "V" of a GUI file's components; null on failure. */
    SimpleFilledComponent* ViewIn(const std::string& components)
    {
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(components)))
            return nullptr;
        return dynamic_cast<SimpleFilledComponent*>(Find("V"));
    }
    /** The delete cross draws its glyph in the maker's icon font. */
    void InstallIconFont()
    {
        std::filesystem::create_directories(mFolder / "fonts");
        std::filesystem::copy_file(TRELLION_TEST_FONT, mFolder / "fonts/Corvane.ttf");
    }
    std::string ViewFailure(const std::string& attributes)
    {
        // Expects the build to fail; the returned text then says why.
        EXPECT_EQ(View(attributes), nullptr);
        return Message();
    }
};

std::vector<std::string> Texts(const SimpleFilledComponent& view)
{
    std::vector<std::string> texts;
    // Stops at the shown count and not at the size of the pool, so hidden items left over from a
    // longer fill do not appear.
    for (std::size_t i = 0; i < view.GetShownCount(); ++i)
        texts.push_back(view.GetItem(i)->GetText());
    return texts;
}

/** Logs "AddOrRemoveNames:<name>,<add>" into a signal log, through the
    signal connector as the GUI files connect it. */
class AddOrRemoveRecorder : public DeclarativeUI::Slots
{
public:
    AddOrRemoveRecorder(SimpleFilledComponent& view, SignalLog& log)
    {
        // The slot writes through this pointer, so the log must outlive the recorder. In the tests
        // the log is declared first and is therefore destroyed last.
        auto* entries = &log.entries;
        // The signal carries a name and a number, so the slot has to be registered with exactly
        // these two argument types for the connector to join them.
        RegisterSlot<void(const std::string&, int)>("Record", [entries](const std::string& name, int add) {
            entries->push_back("AddOrRemoveNames:" + name + "," + std::to_string(add));
        });
        // A constructor cannot use the ASSERT_ macros, which return from the function; throwing
        // ends the test instead.
        if (!DeclarativeUI::SignalConnector(&view, this).Connect("AddOrRemoveNames", "Record"))
            throw std::runtime_error("cannot listen to AddOrRemoveNames");
    }
};

/** A click on an item as the mouse gives it: the item toggles, then tells the view. */
void ClickButton(EditableButton& item, int mods = 0)
{
    // No real pointer is over the item, so the hover is set by hand before the release. The
    // position (2, 2) lies inside the item.
    item.SetSimulatedHover(true);
    DeclarativeUI::MouseState state;
    state.component = &item;
    state.x = state.y = 2.0f;
    state.mods = mods;
    item.mouseUp(DeclarativeUI::MakeMouseEvent(state));
}

// -- Attribute record --------------------------------------------------------------------------------

TEST_F(FilterListTest, AnElementWithOnlyTheItemHeightTakesTheDefaults)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    const SmartFilledAttributes& a = view->GetAttributes();
    EXPECT_EQ(a.itemHeight, 30);
    EXPECT_EQ(a.columns, 0) << "flow layout";
    EXPECT_EQ(a.notMatchingMode, NotMatchingMode::kObscure);
    EXPECT_TRUE(a.closeOnClick);
    EXPECT_TRUE(a.multipleSelectionUsingCommand);
    // The default 0x00FFFFFF is white with alpha 0, so a colour that is not given paints nothing.
    for (juce::Colour colour : {a.itemActiveColour, a.textColourActive, a.itemBackgroundColour, a.titleTextColour,
                                a.separatorColour, a.borderColourActive})
        EXPECT_EQ(colour.getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(a.imageType, "png");
    EXPECT_FLOAT_EQ(a.highlightAlpha, 0.6f);
    EXPECT_FLOAT_EQ(a.titleFontSizeRatio, 1.0f);
    // -1 marks a view without pages; a paged view starts at 0.
    EXPECT_EQ(view->GetFirstShownIndex(), -1) << "not paged";

    // The required item height may come from a predefined style instead of the element itself.
    // With neither, the build fails, as the check below shows.
    view = View("predefined-style=\"S\"", "<predefined-styles><predefined-style title=\"S\" item-h=\"24\"/></predefined-styles>");
    ASSERT_NE(view, nullptr) << Error();
    EXPECT_EQ(view->GetAttributes().itemHeight, 24);

    EXPECT_EQ(ViewFailure("padding=\"2\""), "Attribute (item-h) required not defined");
}

TEST_F(FilterListTest, AttributeValuesAreReadByTheirKind)
{
    struct Case
    {
        std::string attributes;
        std::function<void(const SimpleFilledComponent&)> check;
    };
    // The kinds differ in strictness. A mode name must match in case, and "Hide" falls back to the
    // default. The separator takes a number, and 0.5 counts as on. The name of a last element is
    // dropped unless last-element is on. Bounds with three numbers are ignored, while four numbers
    // may have spaces between them.
    const Case cases[] = {
        {"not-matching=\"Hide\"",
         [](const SimpleFilledComponent& v) { EXPECT_EQ(v.GetAttributes().notMatchingMode, NotMatchingMode::kObscure); }},
        {"not-matching=\"hide\"",
         [](const SimpleFilledComponent& v) { EXPECT_EQ(v.GetAttributes().notMatchingMode, NotMatchingMode::kHide); }},
        {"last-element-name=\"Clear\"",
         [](const SimpleFilledComponent& v) { EXPECT_EQ(v.GetAttributes().lastElementName, ""); }},
        {"last-element=\"1\" last-element-name=\"Clear\"",
         [](const SimpleFilledComponent& v) { EXPECT_EQ(v.GetAttributes().lastElementName, "Clear"); }},
        {"separator=\"0.5\"", [](const SimpleFilledComponent& v) { EXPECT_TRUE(v.GetAttributes().separator); }},
        {"separator=\"0\"", [](const SimpleFilledComponent& v) { EXPECT_FALSE(v.GetAttributes().separator); }},
        {"bottom-padding=\"true\"", [](const SimpleFilledComponent& v) { EXPECT_TRUE(v.GetAttributes().bottomPadding); }},
        {"title-bounds=\"1,2,3\"", [](const SimpleFilledComponent& v) { EXPECT_FALSE(v.GetTitleBounds().has_value()); }},
        {"title-bounds=\"1, 2, 3, 4\"",
         [](const SimpleFilledComponent& v) { EXPECT_EQ(v.GetTitleBounds(), juce::Rectangle<int>(1, 2, 3, 4)); }},
        {"nb-char-before-ellipsize=\"12\"",
         [](const SimpleFilledComponent& v) { EXPECT_EQ(v.GetAttributes().nbCharBeforeEllipsize, 12); }},
        {"elem-by-row=\"2+1\" max-rows=\"1\"", [](const SimpleFilledComponent& v) {
             // The value is worked out as an expression, 2 + 1 = 3 columns, and max-rows on top of
             // it makes the grid paged.
             EXPECT_EQ(v.GetAttributes().columns, 3);
             EXPECT_EQ(v.GetFirstShownIndex(), 0) << "paged";
         }},
    };
    for (const Case& c : cases)
    {
        SimpleFilledComponent* view = View("item-h=\"30\" " + c.attributes);
        ASSERT_NE(view, nullptr) << c.attributes << ": " << Error();
        SCOPED_TRACE(c.attributes);
        c.check(*view);
    }
    // Unlike the separator, bottom-padding accepts just the four listed words, so 2 is an error
    // and not another way to say true.
    EXPECT_EQ(ViewFailure("item-h=\"30\" bottom-padding=\"2\""),
              "Invalid argument for attribute bottom-padding in node simplefilledcomponent: required one of 0, false, "
              "1, true instead of : 2");
    // A part that is no number fails the build, and so does a number with a letter behind it, such
    // as "2x"; it is not cut down to 2.
    for (const char* bounds : {"1,x,3,4", "1,2x,3,4"})
        EXPECT_NE(ViewFailure(std::string("item-h=\"30\" title-bounds=\"") + bounds + "\"")
                      .find("attribute title-bounds is not a whole number"),
                  std::string::npos)
            << bounds << ": " << Message();
    // The number is beyond the range of an int and is refused; it neither wraps around nor is cut
    // to the maximum.
    EXPECT_EQ(ViewFailure("item-h=\"30\" nb-char-before-ellipsize=\"99999999999\""),
              "attribute nb-char-before-ellipsize too big: 99999999999.000000 (max 2147483647)");
}

// -- Pool, fill and selection ----------------------------------------------------------------------------

TEST_F(FilterListTest, FillingReusesAPoolThatOnlyGrows)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    SignalLog signals;
    for (const char* name : {"IsEmpty", "DisableNext", "HideSeeAll"})
        signals.Listen(*view, name);
    // An empty fill tells the surrounding GUI three things: the list is empty, there is no next
    // page, and there is nothing more to show.
    view->Fill({});
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"IsEmpty:1", "DisableNext:1", "HideSeeAll:1"}));

    view->Fill({"A", "B", "C", "D", "E"});
    // Kept to prove below that a later fill reuses the same object; pointers to items stay good
    // while the view lives.
    const EditableButton* first = view->GetItem(0);
    view->Fill({"A", "B"});
    // Two names after five: the pool keeps its five items, items 0 and 1 take the new names, and
    // items 2 to 4 are hidden.
    EXPECT_EQ(view->GetItems().size(), 5u);
    EXPECT_EQ(view->GetItem(0), first);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_FALSE(view->GetItem(i)->isVisible()) << i;
    view->Fill({"A", "B", "C", "D", "E", "F", "G"});
    // Seven names need two more items than the pool has. The new ones are named by their index, so
    // they continue with 5 and 6.
    ASSERT_EQ(view->GetItems().size(), 7u);
    EXPECT_EQ(view->GetItem(5)->getName(), "V filters button 5");
    EXPECT_EQ(view->GetItem(6)->getName(), "V filters button 6");
    EXPECT_EQ(view->GetItem(6)->getParentComponent(), view);
    EXPECT_EQ(Texts(*view), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));

    // An index outside the pool of seven throws, both here and in SetItemName.
    EXPECT_THROW(view->UpdateItem(99), std::out_of_range);
    try
    {
        view->SetItemName(99, "x");
        FAIL();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "SmartFilledComponent: index out of range");
    }
    // The refused calls have left the shown names as they were.
    EXPECT_EQ(Texts(*view).size(), 7u);
}

TEST_F(FilterListTest, TheLastElementClickIsReportedAlone)
{
    SimpleFilledComponent* view = View("item-h=\"30\" last-element=\"1\" last-element-name=\"Clear\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A", "B"});
    // The last element comes after the names of the fill, so two names show three items.
    EXPECT_EQ(Texts(*view), (std::vector<std::string>{"A", "B", "Clear"}));
    SignalLog signals;
    AddOrRemoveRecorder addOrRemove(*view, signals);
    for (const char* name : {"LastAdditionalElementClicked", "ElementClicked", "ElementClickedString", "SelectedNames"})
        signals.Listen(*view, name);
    // Item 2 is the last element "Clear". Its click sends its own signal and none of the four for
    // ordinary items.
    ClickButton(*view->GetItem(2));
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"LastAdditionalElementClicked"});
    EXPECT_TRUE(view->GetSelectedNames().empty()) << "never part of the selection";

    ClickButton(*view->GetItem(1));
    // An ordinary click reports in this order: first the change of the single name, then the whole
    // selection, then the click itself without and with the name.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"AddOrRemoveNames:B,1", "SelectedNames:B", "ElementClicked",
                                                        "ElementClickedString:B"}));
}

TEST_F(FilterListTest, TheAdditionalElementEndsTheListAndIsNeverSelected)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    // On a view that was not filled yet, the name finds no item to select; the additional element
    // is all that is shown.
    view->AddAndSelectName("A");
    EXPECT_EQ(Texts(*view), std::vector<std::string>{" + "});
    EXPECT_TRUE(view->GetItem(0)->IsEditable()) << "typed into in place";

    view->Fill({"A", "B", "C"});
    SignalLog signals;
    AddOrRemoveRecorder addOrRemove(*view, signals);
    signals.Listen(*view, "SelectedNames");
    view->AddAndSelectName("A");
    // The additional element takes the last shown place: A, B, C becomes A, B and " + ", and C is
    // no longer shown.
    EXPECT_EQ(Texts(*view), (std::vector<std::string>{"A", "B", " + "}));
    EXPECT_TRUE(view->GetItem(0)->GetToggleState());
    EXPECT_FALSE(view->GetItem(1)->IsEditable());
    // Although the other selection signal is listened to as well, selecting by name reports the
    // single change alone.
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"AddOrRemoveNames:A,1"});

    // Neither an empty name nor the additional element's own text is a name that can be selected,
    // so nothing is reported.
    view->AddOrRemoveName(true, "", false, true);
    view->AddOrRemoveName(true, " + ", false, true);
    EXPECT_TRUE(signals.Take().empty());

    // The additional element can be toggled like an item, but GetSelectedNames leaves it out.
    view->GetItem(2)->SetToggleState(true);
    view->GetItem(1)->SetToggleState(true);
    EXPECT_EQ(view->GetSelectedNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(FilterListTest, SelectionsComeFromSlotsAndAreReportedPerItem)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A", "B", "C"});
    SignalLog signals;
    signals.Listen(*view, "SelectedNames");
    view->UpdateSelectedItems({"A"}, true);
    // The signal is sent once for each of the three items, not once per call, and carries the same
    // selection each time. Listeners must cope with the repeats.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"SelectedNames:A", "SelectedNames:A", "SelectedNames:A"}));

    // The slot splits the text at commas, skips the empty part between the two commas and keeps
    // the given order. The filled items come out selected.
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&)>(*view, "FillWithNames", std::string("b,,a"));
    EXPECT_EQ(Texts(*view), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(view->GetItem(0)->GetToggleState());
    EXPECT_TRUE(view->GetItem(1)->GetToggleState());
    view->Fill({"c", "a"});
    // Item 0 was on as "b" and is off now that it carries "c"; item 1 still carries "a" and stays
    // on.
    EXPECT_EQ(view->GetSelectedNames(), std::vector<std::string>{"a"}) << "the selection follows the names";
    DeclarativeUI::Test::SlotFunctionCall<void()>(*view, "ClearSelection");
    EXPECT_TRUE(view->GetSelectedNames().empty());
}

/** Names starting with "x" do not match the filter. */
class MatchingView : public SimpleFilledComponent
{
public:
    using SimpleFilledComponent::SimpleFilledComponent;
    // Stands in for a real filter, so that the three modes can be compared on the same name "xb".
    // An empty name counts as matching.
    bool IsMatching(const std::string& name) const override { return name.empty() || name[0] != 'x'; }
};

TEST_F(FilterListTest, NamesThatDoNotMatchAreObscuredHiddenOrShown)
{
    // The attributes are filled in by hand here, because a GUI file would build the plain view and
    // not this subclass.
    SmartFilledAttributes a;
    a.itemHeight = 30;
    MatchingView obscure("V", a);
    obscure.setSize(300, 30);
    // Without a builder nobody else reports the GUI as loaded, so the test does it before the
    // fill.
    obscure.SetGuiLoaded(true);
    obscure.Fill({"a", "xb", "c"});
    const EditableButton& xb = *obscure.GetItem(1);
    EXPECT_TRUE(xb.isVisible());
    EXPECT_FALSE(xb.isEnabled());
    // An obscured item stays in its place, disabled, with its text at 102 of 255, which is 40
    // percent.
    EXPECT_EQ(xb.GetTextDrawable().GetInheritedTextColour().getAlpha(), 102);
    // "c" is the one selected item, so with only the selected ones shown, an update hides items 0
    // and 1.
    obscure.GetItem(2)->SetToggleState(true);
    obscure.ShowOnlySelected(true);
    EXPECT_FALSE(obscure.GetItem(0)->isVisible() && obscure.GetItem(0)->getWidth() == 0);
    for (std::size_t i = 0; i < 2; ++i)
    {
        obscure.UpdateItem(i);
        EXPECT_FALSE(obscure.GetItem(i)->isVisible()) << "hidden by the update " << i;
    }
    // What UpdateItem hides lasts only until the next flow layout, so the order of the two calls
    // matters.
    obscure.Relayout();
    EXPECT_TRUE(obscure.GetItem(0)->isVisible()) << "the flow layout shows it again";

    a.notMatchingMode = NotMatchingMode::kHide;
    MatchingView hide("H", a);
    hide.SetGuiLoaded(true);
    hide.Fill({"a", "xb"});
    // The item is on when the filter rejects it. The update hides it and also turns it off, so a
    // name that cannot be seen does not stay selected.
    hide.GetItem(1)->SetToggleState(true);
    hide.UpdateItem(1);
    EXPECT_FALSE(hide.GetItem(1)->isVisible());
    EXPECT_FALSE(hide.GetItem(1)->GetToggleState());

    // In this mode the filter hides nothing, and neither does the wish to show only selected
    // items: both stay visible although none is on.
    a.notMatchingMode = NotMatchingMode::kShow;
    MatchingView show("S", a);
    show.Fill({"a", "xb"});
    show.ShowOnlySelected(true);
    EXPECT_TRUE(show.GetItem(0)->isVisible());
    EXPECT_TRUE(show.GetItem(1)->isVisible());
}

TEST_F(FilterListTest, TheActiveTextColourFollowsTheSlotAndTheListenersHearIt)
{
    // The colours are written as alpha, red, green, blue: FF0000FF is opaque blue.
    SimpleFilledComponent* view = View("item-h=\"30\" title-text-color=\"FF0000FF\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A", "B"});
    SignalLog signals;
    signals.Listen(*view, "UpdateListenersColor");
    view->GetItem(0)->SetToggleState(true);
    // Item 0 is already on when the colour changes, so the new colour has to reach existing items
    // as well as later ones.
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&)>(*view, "SetTextColorActive",
                                                                    std::string("FF00FF00"));
    EXPECT_EQ(view->GetItem(0)->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF00FF00u));
    view->GetItem(0)->SetToggleState(false);
    view->UpdateListenersColor();
    // The first entry comes from the slot while an item is on and gives the active colour. The
    // second comes after the item went off and gives the title text colour.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"UpdateListenersColor:FF00FF00", "UpdateListenersColor:FF0000FF"}));
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&)>(*view, "SetTextColorActive", std::string("zz"));
    // A text that is no colour gives the transparent default and does not keep the green set
    // before.
    EXPECT_EQ(view->GetAttributes().textColourActive.getARGB(), 0x00FFFFFFu);
}

TEST_F(FilterListTest, AnInsetBorderHighlightsHoveredItemsAtTheHighlightAlpha)
{
    // The highlight alpha is a share of 255: 0.6 gives 153. 1.5 is limited to 1 and gives 255
    // instead of running over.
    const std::pair<const char*, int> cases[] = {{"0.6", 153}, {"1.5", 255}};
    for (const auto& [alpha, expected] : cases)
    {
        SCOPED_TRACE(alpha);
        SimpleFilledComponent* view =
            View(std::string("item-h=\"30\" border-thickness=\"2\" border-color=\"FF808080\" "
                             "text-color-active=\"FF0000FF\" highlight-alpha=\"") +
                 alpha + "\"");
        ASSERT_NE(view, nullptr) << Error();
        view->Fill({"A"});
        EditableButton& item = *view->GetItem(0);
        // The hovered look is a drawable of its own, so its border can be checked without moving a
        // mouse over the item.
        EXPECT_EQ(item.GetHoverDrawable().GetBorder().GetInheritedColour().getAlpha(), expected);
        item.SetToggleState(true);
        EXPECT_EQ(item.GetBorder().GetInheritedColour(), juce::Colour(0xFF0000FFu)) << "on: the active text colour";
    }
}

TEST_F(FilterListTest, EditableCharactersRestrictEveryItemMadeBeforeOrAfter)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A"});
    // One item exists at this point, and the next fill makes the second. The characters must reach
    // the existing one now and be remembered for the new one.
    view->SetEditableCharacters("abc");
    view->Fill({"A", "B"});
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(view->GetItem(i)->GetMaxEditLength(), 16) << i;
        EXPECT_EQ(view->GetItem(i)->GetEditCharacters(), "abc") << i;
    }
}

TEST_F(FilterListTest, APressFromAScreenReaderClicksTheView)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    struct ClickCounter : DeclarativeUI::ISmartComponentListener
    {
        void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++clicks; }
        int clicks = 0;
    } counter;
    view->AddListener(&counter);
    // The handler is created directly, so its actions can be tried without a window or a screen
    // reader.
    const auto handler = view->createAccessibilityHandler();
    // The call returns false when no press action is registered, so the assertion also proves that
    // there is one.
    ASSERT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
    EXPECT_EQ(counter.clicks, 1);
    // The counter is a local object and dies before the view, which must not keep a pointer to it.
    view->RemoveListener(&counter);
}

// -- Layout ----------------------------------------------------------------------------------------------

TEST_F(FilterListTest, TheGridFillsTheWidthAndPagesByRows)
{
    SimpleFilledComponent* view = View("item-h=\"30\" elem-by-row=\"3\" padding=\"10\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A", "B", "C"});
    std::vector<int> xs;
    for (std::size_t i = 0; i < 3; ++i)
    {
        xs.push_back(view->GetItem(i)->getX());
        // Two gaps of 10 leave 280 pixels for three columns, 93.33 each, and the width is cut to
        // 93.
        EXPECT_EQ(view->GetItem(i)->getWidth(), 93);
    }
    // The positions come from the unrounded step of 103.33 and are then rounded: 206.67 becomes
    // 207. Adding up whole widths would give 206 and let the error grow with the columns.
    EXPECT_EQ(xs, (std::vector<int>{0, 103, 207}));

    view = View("item-h=\"30\" elem-by-row=\"1\" padding=\"0\"");
    view->Fill({"A", "B"});
    EXPECT_EQ(view->GetItem(0)->getWidth(), 300);
    // Even with a padding of 0 the second row starts at 30 + 1 = 31.
    EXPECT_EQ(view->GetItem(1)->getY(), 31) << "the gap stays one pixel";

    view = View("item-h=\"30\" elem-by-row=\"4\" max-rows=\"1\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // The log starts after the fill, so it holds only the signals of the two scrolls.
    SignalLog signals;
    signals.Listen(*view, "DisableNext");
    signals.Listen(*view, "DisablePrevious");
    std::vector<int> firsts{view->GetFirstShownIndex()};
    for (int i = 0; i < 2; ++i)
    {
        DeclarativeUI::Test::SlotFunctionCall<void()>(*view, "ScrollNext");
        firsts.push_back(view->GetFirstShownIndex());
    }
    // A page holds four items, but a scroll moves on by three, so the last item of one page is the
    // first of the next: 0 to 3, 3 to 6, 6 to 9.
    EXPECT_EQ(firsts, (std::vector<int>{0, 3, 6}));
    // The first scroll leaves pages on both sides. The second reaches item 9, the last one, and so
    // turns the next button off.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"DisablePrevious:0", "DisableNext:0", "DisablePrevious:0",
                                                        "DisableNext:1"}));
    EXPECT_TRUE(view->GetItem(6)->isVisible());
    EXPECT_FALSE(view->GetItem(5)->isVisible());

    view = View("item-h=\"30\" elem-by-row=\"4\" max-rows=\"1\"");
    SignalLog few;
    few.Listen(*view, "DisableNext");
    view->Fill({"A", "B"});
    view->Scroll(true);
    EXPECT_EQ(few.Take(), (std::vector<std::string>{"DisableNext:1", "DisableNext:0"}));
}

TEST_F(FilterListTest, TheViewHeightFollowsItsRows)
{
    SimpleFilledComponent* view = View("item-h=\"30\" elem-by-row=\"2\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({});
    // An empty view keeps a height of one pixel and does not shrink to 0.
    EXPECT_EQ(view->getHeight(), 1);

    view = View("item-h=\"30\" elem-by-row=\"2\" padding=\"5\" bottom-padding=\"1\"");
    view->Fill({"A", "B", "C"});
    // Three names in two columns need two rows; the second is half empty and counts in full.
    EXPECT_EQ(view->GetRows(), 2u);
    EXPECT_EQ(view->getHeight(), 107);
}

TEST_F(FilterListTest, FlowItemsAreSizedByTheirTextAndWrap)
{
    SimpleFilledComponent* view = View("item-h=\"30\" padding=\"4\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"Bass", "Lead", std::string(60, 'W')});
    const juce::Font font = view->GetItem(0)->GetTextDrawable().GetFont();
    // An item is as wide as its text, rounded up, plus 10 pixels, but not less than 60. The font
    // is taken from the item itself, so the test holds whatever font is installed.
    const int bass = static_cast<int>(std::ceil(font.getStringWidthFloat("Bass"))) + 10;
    EXPECT_EQ(view->GetItem(0)->getBounds(), juce::Rectangle<int>(0, 0, std::max(bass, 60), 30));
    // The next item follows after the padding of 4.
    EXPECT_EQ(view->GetItem(1)->getX(), std::max(bass, 60) + 4);
    // The third name does not fit beside the others, so it starts a new row at y = 30 + 4 = 34.
    EXPECT_EQ(view->GetItem(2)->getY(), 34) << "too wide for the row: the next one";

    // The same wide name now comes first. It still moves on to the second row, which leaves the
    // first row empty.
    view->Fill({std::string(60, 'W')});
    EXPECT_EQ(view->GetItem(0)->getY(), 34) << "the row test holds for the first item too";
}

TEST_F(FilterListTest, CrossedFlowItemsMakeRoomForTheCrossExceptTheLastElement)
{
    SimpleFilledComponent* view =
        View("item-h=\"30\" padding=\"4\" cross=\"1\" last-element=\"1\" last-element-name=\"Clear\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"Bass", "Lead"});
    // The cross is a glyph, so the font file has to be in place before the first delete icon is
    // added.
    InstallIconFont();
    view->GetItem(0)->AddDeleteIcon("x");
    view->GetItem(2)->AddDeleteIcon("x");
    // The crosses were added after the fill had laid the items out, so the room for them appears
    // only with a new layout.
    view->Relayout();
    EditableButton& bass = *view->GetItem(0);
    const EditableButton& clear = *view->GetItem(2);
    const int text = static_cast<int>(std::ceil(bass.GetTextDrawable().GetFont().getStringWidthFloat("Bass"))) + 10;
    // The cross adds 30 pixels to the usual width, and the text moves 24 to the left to stay clear
    // of it.
    EXPECT_EQ(bass.getWidth(), std::max(text, 60) + 30);
    EXPECT_FLOAT_EQ(bass.GetTextDrawable().GetInheritedHorizontalOffset(), -24.0f);
    EXPECT_FLOAT_EQ(bass.GetHoverDrawable().GetTextDrawable().GetInheritedHorizontalOffset(), -24.0f)
        << "the hovered look moves with it";
    EXPECT_NE(bass.GetDeleteIcon(), nullptr);
    // The last element keeps the usual width without the extra 30.
    EXPECT_EQ(clear.getWidth(), std::max(static_cast<int>(std::ceil(
                                             clear.GetTextDrawable().GetFont().getStringWidthFloat("Clear"))) + 10,
                                         60));
    EXPECT_FLOAT_EQ(clear.GetTextDrawable().GetInheritedHorizontalOffset(), 0.0f);
    EXPECT_EQ(clear.GetDeleteIcon(), nullptr) << "the last element loses its cross";

    view->SetItemName(0, "Keys");
    EXPECT_FLOAT_EQ(bass.GetTextDrawable().GetInheritedHorizontalOffset(), 0.0f) << "a rename starts unshifted";
    view->Relayout();
    // SetItemName puts the shift back to 0 and the layout sets it again, so a rename has to be
    // followed by a Relayout for the text to clear the cross.
    EXPECT_FLOAT_EQ(bass.GetTextDrawable().GetInheritedHorizontalOffset(), -24.0f);

    // Without the cross attribute the text is not shifted.
    view = View("item-h=\"30\" padding=\"4\"");
    view->Fill({"Bass"});
    EXPECT_FLOAT_EQ(view->GetItem(0)->GetTextDrawable().GetInheritedHorizontalOffset(), 0.0f);
}

TEST_F(FilterListTest, SeparatorsLieAboveEveryRowAfterTheFirst)
{
    struct Case
    {
        std::string attributes;
        int offset;
    };
    // In the second case the items sit 6 pixels below the top of their cells. The offset takes
    // this away again, because the lines follow the cells and not the items.
    const Case cases[] = {
        {"", 0},
        {"element-resize=\"1\" element-bounds=\"0,6,40,20\"", 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        SimpleFilledComponent* view =
            View("item-h=\"30\" elem-by-row=\"2\" padding=\"5\" separator=\"1\" " + c.attributes);
        ASSERT_NE(view, nullptr) << Error();
        view->Fill({"A", "B", "C", "D", "E"});
        const std::vector<SmartComponent*>& lines = view->GetSeparators();
        // Five names in two columns make three rows, and so two lines between them.
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t r = 0; r < 2; ++r)
        {
            EXPECT_TRUE(lines[r]->isVisible()) << r;
            // The first item of row r + 1 has the index 2 * (r + 1), so items 2 and 4 are used. A
            // line is 2 pixels high, spans the full width of 300 and ends where the cell begins.
            EXPECT_EQ(lines[r]->getBounds(),
                      juce::Rectangle<int>(0, view->GetItem(2 * (r + 1))->getY() - 2 - c.offset, 300, 2))
                << r;
        }
        // Three names need one line. The second stays in the list of separators and is only
        // hidden, so reading lines[1] is still valid.
        view->Fill({"A", "B", "C"});
        EXPECT_TRUE(lines[0]->isVisible());
        EXPECT_FALSE(lines[1]->isVisible()) << "no third row";
    }
}

TEST_F(FilterListTest, ShowAllLaysEveryRowOfAPagedGridOut)
{
    SimpleFilledComponent* view = View("item-h=\"30\" elem-by-row=\"2\" max-rows=\"1\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A", "B", "C", "D", "E"});
    // One row of two columns shows items 0 and 1.
    EXPECT_FALSE(view->GetItem(2)->isVisible());
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*view, "ShowAll", 1);
    // Five names in two columns make three rows; while everything is shown, the limit of one row
    // does not count.
    EXPECT_EQ(view->GetRows(), 3u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(view->GetItem(i)->isVisible()) << i;
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*view, "ShowAll", 0);
    EXPECT_EQ(view->GetRows(), 1u);
    EXPECT_FALSE(view->GetItem(2)->isVisible());

    SignalLog signals;
    signals.Listen(*view, "HideSeeAll");
    view->Fill({"A", "B"});
    view->Fill({"A", "B", "C"});
    // Two names fit the single row, so there is nothing more to show and the signal carries 1; the
    // third name needs a second row and gives 0.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"HideSeeAll:1", "HideSeeAll:0"})) << "while one row holds them";

    view = View("item-h=\"30\" elem-by-row=\"2\"");
    view->Fill({"A", "B", "C"});
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*view, "ShowAll", 0);
    EXPECT_EQ(view->GetRows(), 2u) << "an unpaged grid ignores it";
}

TEST_F(FilterListTest, DeclaredDrawablesStyleTheItemsInTheProportionsOfACell)
{
    // This closes the element, so each of the two views below is written as an opening without its
    // end and gets the same drawable.
    const std::string graphics = "><graphics><drawable title=\"d\"/></graphics></simplefilledcomponent>";
    SimpleFilledComponent* view = ViewIn("<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" "
                                         "item-h=\"30\" elem-by-row=\"3\" padding=\"10\"" +
                                         graphics);
    ASSERT_NE(view, nullptr) << Error();
    // The parent of a template is held as an IDrawable, so the view is converted to one before the
    // two pointers are compared.
    const IDrawable* self = static_cast<const ZDrawable*>(view);
    EXPECT_TRUE(view->GetAdditionalDrawables().empty()) << "the view does not draw them itself";
    ASSERT_EQ(view->GetItemTemplates().size(), 1u);
    const IDrawable& cell = *view->GetItemTemplates()[0];
    EXPECT_EQ(cell.GetParent(), self);
    // The cell is kept unrounded: (300 - 2 * 10) / 3 = 93.33 wide and 30 high.
    EXPECT_EQ(cell.FindReferenceBounds(), juce::Rectangle<float>(0.0f, 0.0f, 280.0f / 3.0f, 30.0f));
    view->Fill({"A", "B"});
    const std::vector<IDrawable*>& copies = view->GetItem(1)->GetAdditionalDrawables();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->FindReferenceBounds(), cell.FindReferenceBounds());
    // Each item gets its own copy of the template. The copy keeps the cell as its reference but is
    // drawn into the item's whole-pixel width of 93.
    EXPECT_EQ(copies[0]->GetDrawingBounds(), juce::Rectangle<float>(0.0f, 0.0f, 93.0f, 30.0f))
        << "drawn over the whole item";

    view = ViewIn("<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" item-h=\"30\"" + graphics);
    ASSERT_NE(view, nullptr) << Error();
    ASSERT_EQ(view->GetItemTemplates().size(), 1u);
    EXPECT_EQ(view->GetItemTemplates()[0]->FindReferenceBounds(), view->FindReferenceBounds())
        << "a flow has no cell: the view's area";
}

TEST_F(FilterListTest, ItemsScrollTheirZoomableIntoView)
{
    SimpleFilledComponent* view =
        ViewIn("<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" attached_comp=\"V\">"
               "<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" item-h=\"30\" "
               "elem-by-row=\"1\" padding=\"0\"/></zoomablecomponent>");
    ASSERT_NE(view, nullptr) << Error();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(Find("Z"));
    ASSERT_EQ(view->GetZoomableAncestor(), zoomable);
    view->Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // Ten rows of 30 pixels, each with the one pixel gap, take 310. The view must be taller than
    // the viewport, or there would be nothing to scroll.
    view->setSize(300, 310);
    juce::Viewport& viewport = zoomable->GetViewport();
    ASSERT_EQ(viewport.getViewedComponent(), view);
    ASSERT_LT(viewport.getViewHeight(), 310);

    // Highlighting an item also scrolls to it; there is no separate scroll call here.
    view->HighlightItem(8);
    const juce::Rectangle<int> item = view->GetItem(8)->getBounds();
    const int top = viewport.getViewPositionY();
    EXPECT_GT(top, 0);
    // The checks ask that the item lies between the top and the bottom of the visible part, and
    // leave the exact scroll position open.
    EXPECT_LE(top, item.getY());
    EXPECT_GE(top + viewport.getViewHeight(), item.getBottom()) << "item 8 is shown whole";

    // Unlike UpdateItem, which throws for 99, ScrollToItem ignores an index outside the pool.
    view->ScrollToItem(99);
    EXPECT_EQ(viewport.getViewPositionY(), top) << "outside the pool: no scroll";
    view->ScrollToItem(0);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
}

TEST_F(FilterListTest, ElementRectanglesAndTitlesArePlacedFromTheCell)
{
    SimpleFilledComponent* view = View("item-h=\"30\" elem-by-row=\"2\" element-resize=\"1\" "
                                       "element-bounds=\"5,6,20,10\" display-title-out-of-element=\"1\" "
                                       "title-bounds=\"0,40,80,12\"");
    ASSERT_NE(view, nullptr) << Error();
    view->Fill({"A", "B"});
    const EditableButton& b = *view->GetItem(1);
    // The second cell starts about halfway across the 300 pixels; the element's own 5 and 6 are
    // added to the corner of the cell, while 20 by 10 is its size.
    EXPECT_EQ(b.getBounds(), juce::Rectangle<int>(156, 6, 20, 10));
    EXPECT_FLOAT_EQ(b.GetInheritedRoundedCornersSize(), 200.0f);
    SmartComponent* title = b.GetNamedChildCount() > 0 ? b.GetNamedChildAt(0) : nullptr;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getName(), "V title B");
    // The title is a named child of the item, but its parent component is the view. JUCE clips a
    // component to its parent, so a title 80 wide inside an item of 20 would be cut off.
    EXPECT_EQ(title->getParentComponent(), view);
    // The title's rectangle counts from the corner of the item: x = 156 + 0 and y = 6 + 40 = 46.
    EXPECT_EQ(title->getBounds(), juce::Rectangle<int>(156, 46, 80, 12));
    EXPECT_EQ(title->GetText(), "B");
}

TEST_F(FilterListTest, ItemImagesAreCachedOnlyWhenFound)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    // With no image path there is nowhere to look, even though the default image is asked for.
    EXPECT_EQ(view->GetItemImage("A", false, true), "");
    EXPECT_FALSE(view->IsImageCached("A"));

    const std::string folder = mFolder.Path() + "/images/";
    juce::File(folder).createDirectory();
    view = View("item-h=\"30\" image-path=\"" + folder + "\"");
    ASSERT_NE(view, nullptr) << Error();
    // The folder exists but is empty. The miss must not be remembered, or the file written next
    // would not be found.
    EXPECT_EQ(view->GetItemImage("A", false, false), "");
    EXPECT_FALSE(view->IsImageCached("A"));
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    juce::FileOutputStream out(juce::File(folder + "default.png"));
    juce::PNGImageFormat().writeImageToStream(image, out);
    // The stream is still open, so the image has to be flushed before the view looks for it.
    out.flush();
    EXPECT_EQ(view->GetItemImage("A", false, false), "") << "no default asked for";
    EXPECT_EQ(view->GetItemImage("A", false, true), folder + "default.png");
    // The default image is cached under the name of the item that asked for it.
    EXPECT_TRUE(view->IsImageCached("A"));
}

TEST_F(FilterListTest, TheAccessibilityRoleFollowsArrowKeyNavigation)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    EXPECT_EQ(view->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
    view->SetArrowKeysNavigation(false);
    EXPECT_EQ(view->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);
    view->SetArrowKeysNavigation(true);
    // The arrow keys are on again, so the role can be ignored only because the view itself is not
    // accessible.
    view->setAccessible(false);
    EXPECT_EQ(view->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored)
        << "an inaccessible view is skipped";
}

TEST_F(FilterListTest, WithoutArrowKeysTheItemsFollowTheViewInItsLayer)
{
    root.DeleteAllNamedChildren();
    builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    // The GUI text is written out in full because the test needs an actions part with an
    // accessibility layer, where the arrow keys of the view are turned off.
    ASSERT_TRUE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
                      "<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" item-h=\"30\"/>"
                      "<button title=\"B\" x=\"0\" y=\"100\" w=\"50\" h=\"30\"/></components><actions>"
                      "<accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"V\" "
                      "simplefilled-arrow-keys-navigation=\"0\"/><smartcomponent title=\"B\"/>"
                      "</accessibilitylayer></actions></gui>"))
        << Error();
    auto* view = dynamic_cast<SimpleFilledComponent*>(Find("V"));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->HasArrowKeysNavigation());
    EXPECT_EQ(view->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);
    view->Fill({"x", "y"});
    // The second fill reuses the items, which must not enter the layer a second time.
    view->Fill({"x", "y"});
    std::vector<std::string> order;
    for (SmartComponent* c : builder->GetAccessibilityLayersManager().GetMainLayer()->GetChildren())
        order.push_back(c->getName().toStdString());
    // The items stand directly behind their view and before the button, so a screen reader meets
    // them where the view is, although they were added after the button.
    EXPECT_EQ(order, (std::vector<std::string>{"V", "V filters button 0", "V filters button 1", "B"}));
    EXPECT_EQ(view->GetItem(0)->GetAccessibilityLayer(), builder->GetAccessibilityLayersManager().GetMainLayer());
}

TEST_F(FilterListTest, KeysOnAnEmptyViewDoNothingAndShiftArrowsAreNotTheViews)
{
    SimpleFilledComponent* view = View("item-h=\"30\"");
    ASSERT_NE(view, nullptr) << Error();
    // The view takes the home and end keys even when it has no items, and the focused index stays
    // 0.
    EXPECT_TRUE(view->keyPressed(juce::KeyPress(juce::KeyPress::homeKey)));
    EXPECT_TRUE(view->keyPressed(juce::KeyPress(juce::KeyPress::endKey)));
    EXPECT_EQ(view->GetFocusedIndex(), 0u);
    view->Fill({"A", "B"});
    // False tells JUCE that the key was not used, so it can be passed on to a parent component.
    EXPECT_FALSE(view->keyPressed(juce::KeyPress(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
