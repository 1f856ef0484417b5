// The combo box and its view built from GUI files: shown text, drop-down
// glyph, display order, menus and the values they write.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SlotFunctionCall;

/** A font whose U+E908 is a filled square as wide as the font is high. */
juce::Font SquareFont()
{
    // Built on the first call and shared by later ones; the reference-counted pointer keeps the
    // typeface alive.
    static const juce::Typeface::Ptr typeface = [] {
        auto* custom = new juce::CustomTypeface();
        custom->setCharacteristics("Square", 1.0f, false, false, ' ');
        juce::Path square;
        // With an ascent of 1.0 the line has no descent, so a square from -1 up to the baseline at
        // 0 fills the whole height. The advance width of 1.0 makes the glyph as wide as it is
        // high, which lets the tests compute its edges.
        square.addRectangle(0.0f, -1.0f, 1.0f, 1.0f);
        custom->addGlyph(static_cast<juce::juce_wchar>(0xE908), square, 1.0f);
        return juce::Typeface::Ptr(custom);
    }();
    return juce::Font(typeface);
}

// Paints no overlay, so the pixel checks see only what the rest of the view draws.
class PlainView : public ComboboxView
{
public:
    using ComboboxView::ComboboxView;

protected:
    void PaintOverlay(juce::Graphics&) override {}
};

// Uses thresholds instead of an exact colour, which leaves room for blended pixels.
bool IsRed(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getRed() > 200 && image.getPixelAt(x, y).getGreen() < 60;
}

// Checks the reserved space twice, first in the bounds of the text and then in the painted pixels.
TEST(ComboboxViewTest, TheGlyphOnTheLeftPushesTheTextRightByItsReservedWidth)
{
    PlainView view("V");
    view.setSize(200, 30);
    view.SetUpDropDown(true, juce::Colours::red, juce::Colour(kUnsetColourArgb), SquareFont(), "\xEE\xA4\x88", -1.0f,
                       false, 2, 0, true);
    // Setting the text three times repeats the layout. If each pass moved the text on from where
    // the last one left it, it would start at 96 and not at 32.
    for (int i = 0; i < 3; ++i)
        view.SetDisplayedText("Saw");
    const juce::Rectangle<float> text = view.GetTextDrawable().GetDrawingBounds();
    EXPECT_EQ(text.getX(), 32.0f) << "reserved: height 30 plus offset 2, whatever the number of layouts";
    EXPECT_EQ(text.getRight(), 200.0f);
    EXPECT_TRUE(view.GetTextDrawable().GetInheritedEllipsize());

    // The glyph covers x from 2 to 32, so the samples lie just inside and just outside both of its
    // edges.
    const juce::Image image = DeclarativeUI::Test::PaintOf(view);
    EXPECT_FALSE(IsRed(image, 1, 15));
    EXPECT_TRUE(IsRed(image, 3, 15));
    EXPECT_TRUE(IsRed(image, 30, 15));
    EXPECT_FALSE(IsRed(image, 34, 15));
}

// In a box of 100 by 20 the glyph takes 20 and the offset 4, which leaves 100 - 24 = 76 for the
// text. The glyph then spans 76 to 96, with the offset free to its right.
TEST(ComboboxViewTest, OnTheRightTheGlyphEndsAtTheOffsetAndABoxTooNarrowLeavesNoText)
{
    PlainView view("V");
    view.setSize(100, 20);
    view.SetUpDropDown(true, juce::Colours::red, juce::Colour(kUnsetColourArgb), SquareFont(), "\xEE\xA4\x88", -1.0f,
                       false, 4, 0, false);
    view.SetDisplayedText("Saw");
    EXPECT_EQ(view.GetTextDrawable().GetDrawingBounds().getWidth(), 76.0f);
    const juce::Image image = DeclarativeUI::Test::PaintOf(view);
    EXPECT_TRUE(IsRed(image, 77, 10));
    EXPECT_TRUE(IsRed(image, 95, 10));
    EXPECT_FALSE(IsRed(image, 97, 10));

    // The glyph now needs 30 + 4 = 34 of a width of 20. The text width must stop at 0 and not
    // become -14.
    view.setSize(20, 30);
    view.UpdateDropDownLayout();
    EXPECT_EQ(view.GetTextDrawable().GetDrawingBounds().getWidth(), 0.0f);
}

// Gives each test three discrete parameters and helpers to build a box, change a value and read
// back what was written. Values are normalised: an index is divided by the count minus one, so the
// four texts of parameter 1 sit at 0, 1/3, 2/3 and 1, and the three of parameter 3 at 0, 0.5 and
// 1.
class ComboboxTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        InputBuilderTest::SetUp();
        table.params[1] = Discrete("Wave", {"A", "B", "C", "D"});
        table.params[2] = Discrete("Sync", {"Off", "On"});
        table.params[3] = Discrete("Shape", {"Saw", "Square", "Sawtooth"});
    }
    // Builds one combo box titled "C" from the given attributes and child elements. A param of 0
    // or less leaves the attribute out. The result is null when the build fails, so callers check
    // it before use.
    Combobox* Box(const std::string& attributes, const std::string& children = {}, int param = 1)
    {
        const std::string open = "<combobox title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" " +
                                 (param > 0 ? "param=\"" + std::to_string(param) + "\" " : std::string()) +
                                 attributes;
        return BuildOne<Combobox>(children.empty() ? open + "/>" : open + ">" + children + "</combobox>");
    }
    // Expects the build to fail and returns the message it left. The check does not end the test,
    // so a loop over several cases runs through all of them.
    std::string BoxFailure(const std::string& attributes, const std::string& children = {})
    {
        EXPECT_EQ(Box(attributes, children), nullptr);
        return Message();
    }
    // Changes the table first and then lets the box refresh from it, the way a change made outside
    // the box arrives.
    void SetValue(Combobox& box, int param, float value)
    {
        table.params[param].value = value;
        box.UpdateViewFromModel(param);
    }
    // Keeps the log lines that start with "value" and drops others such as "begin 1" and "end 1".
    // Searching backwards from position 0 can match only at the start of the line.
    std::vector<std::string> ValueWrites() const
    {
        std::vector<std::string> writes;
        for (const std::string& line : table.log)
            if (line.rfind("value", 0) == 0)
                writes.push_back(line);
        return writes;
    }

    // Records the menus the box opens. A test then answers with the id of an item, or with 0 to
    // close the menu without a choice.
    MenuCapture menus;
    SignalLog signals;
};

// The length limit cuts both the shown and the announced text, while the default text and the
// hidden text change only what is shown: the signal still carries "Square".
TEST_F(ComboboxTest, ShownTextFollowsLengthDefaultAndDisplaySettings)
{
    struct Case
    {
        std::string attributes;
        float value;
        std::string shown;
        std::string announced;
    };
    const Case cases[] = {
        {"nb-char-max=\"5\"", 1.0f, "Sawto", "TextChanged:Sawto"},
        {"default-text=\"Select\"", 0.5f, "Select", "TextChanged:Square"},
        {"text-displayed=\"0\"", 0.5f, "", "TextChanged:Square"},
    };
    for (const Case& c : cases)
    {
        // The case before leaves its value behind. Without this reset the third case would set 0.5
        // on a parameter already at 0.5, and there would be no change to announce.
        table.params[3].value = 0.0f;
        Combobox* box = Box(c.attributes, {}, 3);
        ASSERT_NE(box, nullptr) << Error();
        signals.Listen(*box, "TextChanged");
        SetValue(*box, 3, c.value);
        EXPECT_EQ(box->GetText(), c.shown) << c.attributes;
        EXPECT_EQ(signals.Take(), std::vector<std::string>{c.announced}) << c.attributes;
    }
}

TEST_F(ComboboxTest, DropDownAttributesAreReadOnlyWithDisplayDropDown)
{
    // The size "abc" is no number, yet the build succeeds, because without display-drop-down the
    // other attributes are not looked at.
    Combobox* box = Box("drop-down-size=\"abc\" dropdown-icon-offset-x=\"3\" responsive-drop-down=\"1\"");
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_FALSE(box->IsDropDownDisplayed());

    // Here the presence of display-drop-down counts and not its value: even at "0" the bad size is
    // read and stops the build.
    EXPECT_EQ(Box("display-drop-down=\"0\" drop-down-size=\"abc\" drop-down-font=\"DejaVu Sans\""), nullptr);
    EXPECT_EQ(BoxFailure("display-drop-down=\"1\" drop-down-font=\"DejaVu Sans\" responsive-drop-down=\"1\" "
                         "dropdown-icon-offset-x=\"3\""),
              "Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on component C");

    box = Box("display-drop-down=\"0\" drop-down-font=\"DejaVu Sans\" drop-down-size=\"12\"");
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_FALSE(box->IsDropDownDisplayed());
    EXPECT_EQ(box->GetDropDownSize(), 12.0f);
    EXPECT_EQ(box->GetDropDownIcon(), "\xEE\xA4\x88");
}

// The order "3_0-1" means value 3, then the range 0 to 1, so the positions hold D, A and B. Value
// 2 (C) is in no position.
TEST_F(ComboboxTest, DisplayOrderListsItsValuesAndAnUnlistedValueHasNoPosition)
{
    Combobox* box = Box("display-order=\"3_0-1\"");
    ASSERT_NE(box, nullptr) << Error();
    // 2/3 of the way through four values is index 2, the one the order leaves out. The closed box
    // still shows its text, but the position is -1 and no menu item is ticked.
    SetValue(*box, 1, 2.0f / 3.0f);
    EXPECT_EQ(box->GetText(), "C");
    EXPECT_EQ(box->GetParamIdxDisplayed(), -1);

    box->OpenDropDown();
    const std::vector<MenuEntry> items = menus.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(menus.menus.back().front().text, "Wave") << "the header names the parameter";
    EXPECT_TRUE(menus.menus.back().front().header);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Item ids are the position plus one, because 0 is the answer for a menu closed without a
        // choice.
        EXPECT_EQ(items[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(items[i].text, (std::vector<std::string>{"D", "A", "B"})[i]);
        EXPECT_FALSE(items[i].ticked);
    }
    menus.Answer(0);

    table.log.clear();
    // From position -1 the next step lands on position 0, which holds value 3, written as 3/3 = 1.
    SlotFunctionCall<void()>(*box, "SetNextItem");
    EXPECT_EQ(ValueWrites(), std::vector<std::string>{"value 1 1 notify"}) << "position 0 holds D";
    EXPECT_EQ(box->GetText(), "D");
    SlotFunctionCall<void()>(*box, "SetPreviousItem");
    EXPECT_EQ(box->GetText(), "B") << "back from the first position to the last";
}

// Positions run on from the main list into the submenu: A and C take 0 and 1, B and D take 2 and
// 3. Id 4 is therefore position 3, which is value 3, written as 1.
TEST_F(ComboboxTest, SubMenusTakeThePositionsAfterTheMainList)
{
    Combobox* box = Box("display-order=\"0_2\"", "<submenu title=\"More\" display-order=\"1_3\"/>");
    ASSERT_NE(box, nullptr) << Error();
    box->OpenDropDown();
    std::vector<std::pair<int, std::string>> seen;
    for (const MenuEntry& entry : menus.Items())
        seen.emplace_back(entry.id, entry.subMenu + "/" + entry.text);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{1, "/A"}, {2, "/C"}, {3, "More/B"}, {4, "More/D"}}));
    menus.Answer(4);
    EXPECT_EQ(ValueWrites().back(), "value 1 1 notify");
    EXPECT_EQ(box->GetText(), "D");
}

// Each bad attribute must make the build fail with its own message. Among them are a range that
// runs downwards, a list of five entries for four values, an index past the last value and names
// that match no text of the parameter.
TEST_F(ComboboxTest, MalformedOrdersExclusionsAndRenamesStopTheBuild)
{
    const std::pair<std::string, std::string> cases[] = {
        {"display-order=\"05-8\"", "display-order 05-8 attribute on component C not well formed"},
        {"display-order=\"2-1\"", "display-order 2-1 attribute on component C not well formed"},
        {"display-order=\"0_1_2_3_0\"",
         "display-order 0_1_2_3_0 attribute on component C not well formed (idxVstX_idxVstY_...)"},
        {"display-order=\"0_7\"", "display-order attribute on component C out of order for indexParam 7"},
        {"exclude-elements=\"X\"", "C: exclude-elements: 'X' not found in text array."},
        {"disable-elements=\"A,X\"", "C: disable-elements: 'X' not found in text array."},
        {"display-order=\"0\" exclude-elements=\"A\"", "C: display-order and exclude-elements are not compatible"},
        {"renamed-elements=\"A\"", "C: renamed-elements badly formatted"},
        {"renamed-elements=\"Q,R\"", "C: renamed-elements: 'Q' not found in text array."},
    };
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(BoxFailure(attributes), message) << attributes;
    // The main list without an order fills positions 0 to 3, so the first entry of the submenu
    // would need position 4, which does not exist.
    EXPECT_EQ(BoxFailure("", "<submenu title=\"More\" display-order=\"1_3\"/>"),
              "display-order 1_3 attribute on component C out of order for indexParam 4")
        << "without an order every position is taken";
}

// The map keeps one slot for each of the four values. The two left over, 0 and 3, move to the
// front, and the unused slots hold -1, so code that walks the map must stop at GetNbPositions.
TEST_F(ComboboxTest, ExclusionsLeaveTheRestInValueOrder)
{
    Combobox* box = Box("exclude-elements=\"B,C\"");
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetDisplayToParam(), (std::vector<std::int32_t>{0, 3, -1, -1}));
    EXPECT_EQ(box->GetNbPositions(), 2);
}

// Entries are pairs of old and new text, separated by semicolons. They are looked up by the
// parameter's own text, and the menu goes on showing that text.
TEST_F(ComboboxTest, RenamedTextsChangeTheClosedBoxOnly)
{
    Combobox* box = Box("renamed-elements=\"Saw,SAW;Saw,Sawtooth\"", {}, 3);
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetText(), "Sawtooth") << "the later entry wins";
    box->OpenDropDown();
    EXPECT_EQ(menus.Items().front().text, "Saw");
    menus.Answer(0);

    // Only the first entry applies: "bad" has no comma and "Nope" names no value. The slot passes
    // over such entries, whereas the attribute with the same mistakes stops the build.
    SlotFunctionCall<void(const std::string&)>(*box, "AddRenamedElements", std::string("Saw,Wave;bad;Nope,X"));
    EXPECT_EQ(box->GetText(), "Wave") << "malformed and unknown entries are skipped";
}

// A disabled flag belongs to a value and not to a place in the menu, so tests with a shuffled
// order show whether the two get mixed up.
TEST_F(ComboboxTest, DisabledFlagsFollowTheValueWhateverItsPosition)
{
    Combobox* box = Box("display-order=\"3_0-1\" disable-elements=\"D\"");
    ASSERT_NE(box, nullptr) << Error();
    box->OpenDropDown();
    const std::vector<MenuEntry> items = menus.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].enabled) << "D sits at position 0";
    EXPECT_TRUE(items[1].enabled);
    EXPECT_TRUE(items[2].enabled);
    menus.Answer(0);

    // The first argument is a value index. 1 disables B, 9 lies outside the four values and
    // changes nothing, and 0 is the current value, which cannot be disabled.
    SlotFunctionCall<void(int, int)>(*box, "SetItemDisabled", 1, 1);
    SlotFunctionCall<void(int, int)>(*box, "SetItemDisabled", 9, 1);
    SlotFunctionCall<void(int, int)>(*box, "SetItemDisabled", 0, 1);
    box->OpenDropDown();
    EXPECT_FALSE(menus.Items()[2].enabled) << "value 1 (B) sits at position 2";
    EXPECT_TRUE(menus.Items()[1].enabled) << "the current value (A) stays choosable";
}

TEST_F(ComboboxTest, ValuesOutsideTheRangeAreClampedAndANegativeOneLogged)
{
    Combobox* box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    signals.Listen(*box, "DiscreteParameterValueChanged");
    // Starting from the top value makes the next update a real change, from index 3 to index 0, so
    // that both are announced.
    SetValue(*box, 1, 1.0f);
    Corvane::Test::CapturingLogSink log;
    // -0.2 is below the range: the index is held at 0, and the log gets a message along with the
    // name of the box.
    SetValue(*box, 1, -0.2f);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"DiscreteParameterValueChanged:3",
                                                        "DiscreteParameterValueChanged:0"}));
    EXPECT_TRUE(log.Contains("Combobox updated to a negative value"));
    EXPECT_TRUE(log.Contains("[LOG] ## getName() = C"));
}

// Value 1/3 is index 1, shown as item 2 and ticked. Choosing it again still opens and closes the
// edit and sends both click signals, but no value lies between "begin" and "end".
TEST_F(ComboboxTest, ChoosingTheCurrentItemWritesNothingButStillAnnouncesTheClick)
{
    Combobox* box = Box("force-notify-param=\"0\"");
    ASSERT_NE(box, nullptr) << Error();
    SetValue(*box, 1, 1.0f / 3.0f);
    signals.Listen(*box, "ClickOnItem");
    signals.Listen(*box, "ClickOnItemString");
    table.log.clear();
    box->OpenDropDown();
    EXPECT_TRUE(menus.Items()[1].ticked);
    menus.Answer(2);
    EXPECT_EQ(table.log, (std::vector<std::string>{"begin 1", "end 1"}));
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"ClickOnItem:1", "ClickOnItemString:B"}));

    // With the forced notification the same choice is written: index 1 of four values gives 1/3,
    // logged as 0.333333.
    box = Box("force-notify-param=\"1\"");
    ASSERT_NE(box, nullptr) << Error();
    table.log.clear();
    box->OpenDropDown();
    menus.Answer(2);
    EXPECT_EQ(ValueWrites(), std::vector<std::string>{"value 1 0.333333 notify"});
}

// The count of opened menus runs on through the whole test: the slot opens the first, the plain
// press the second, and the press kept by the controller adds none.
TEST_F(ComboboxTest, APressOpensTheMenuUnlessTheControllerKeepsItOrThePopupIsOff)
{
    Combobox* box = Box("show-popup=\"0\"");
    ASSERT_NE(box, nullptr) << Error();
    DeclarativeUI::Test::CountingListener listener;
    box->AddListener(&listener);
    box->mouseDown(DeclarativeUI::Test::EventOn(*box));
    EXPECT_EQ(listener.Count("clicked"), 1) << "listeners hear the press";
    EXPECT_TRUE(menus.menus.empty());
    // show-popup only stops a press from opening the menu; the slot opens it all the same.
    SlotFunctionCall<void()>(*box, "OpenDropDown");
    EXPECT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(menus.targets.back(), box);
    menus.Answer(0);
    // The listener is a local object, so it is taken off while the box pointer is still in use,
    // before another box is built.
    box->RemoveListener(&listener);

    box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    box->mouseDown(DeclarativeUI::Test::EventOn(*box));
    EXPECT_EQ(menus.menus.size(), 2u) << "a press the controller takes but does not keep";
    menus.Answer(0);

    // From here the controller keeps the press for itself, so the box must not open its menu.
    table.pressExclusive = true;
    box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    box->mouseDown(DeclarativeUI::Test::EventOn(*box));
    EXPECT_EQ(menus.menus.size(), 2u);
}

// One parameter fills the list and the other becomes a single item to tick at the end, after a
// separator.
TEST_F(ComboboxTest, TheSecondParameterAddsACheckItemWrittenWithoutNotification)
{
    // With two values, 0.7 counts as the upper one (On), so the item starts ticked and choosing it
    // writes 0.
    table.params[2].value = 0.7f;
    Combobox* box = BuildOne<Combobox>(
        "<combobox title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" header=\"0\">"
        "<multiple_params param=\"1\" title=\"main-param\"/><multiple_params param=\"2\" title=\"additional-param\"/>"
        "</combobox>");
    ASSERT_NE(box, nullptr) << Error();
    ASSERT_TRUE(box->HasAdditionalParam());
    box->OpenDropDown();
    const std::vector<MenuEntry>& all = menus.menus.back();
    ASSERT_EQ(all.size(), 6u) << "no header, four values, separator, check item";
    EXPECT_TRUE(all[4].separator);
    EXPECT_EQ(all[5].text, "Sync");
    EXPECT_TRUE(all[5].ticked);
    table.log.clear();
    // The answer uses the id recorded for the item, so the test does not depend on how that id is
    // numbered. The log then holds one write, with no "notify" and no begin or end around it.
    menus.Answer(all[5].id);
    EXPECT_EQ(table.log, std::vector<std::string>{"value 2 0"});

    // A tick can show only two states, so an additional parameter with three values stops the
    // build.
    table.params[4] = Discrete("Three", {"x", "y", "z"});
    EXPECT_NE(Failure<Combobox>("<combobox title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\">"
                                "<multiple_params param=\"1\" title=\"main-param\"/>"
                                "<multiple_params param=\"4\" title=\"additional-param\"/></combobox>")
                  .find("have 3 discrete values"),
              std::string::npos);
}

// Items drawn as components are created for an open menu and copy the colours of the box. The test
// holds them through pointers that turn null when the component is deleted.
TEST_F(ComboboxTest, IconItemsCarryTheBoxLookAndLiveOnlyWhileTheMenuIsOpen)
{
    Combobox* box = Box("uses-icon=\"1\" bg-active-color=\"FF00FF00\" text-color=\"FFFF0000\"");
    ASSERT_NE(box, nullptr) << Error();
    // 0.5 falls between index 1 and 2 of the four values (0.5 * 3 = 1.5) and is taken as 2, so the
    // third icon is the selected one.
    SetValue(*box, 1, 0.5f);
    box->OpenDropDown();
    const std::vector<MenuEntry> items = menus.Items();
    ASSERT_EQ(items.size(), 4u);
    std::vector<juce::Component::SafePointer<ComboboxIconItem>> icons;
    for (const MenuEntry& entry : items)
    {
        ASSERT_NE(entry.custom, nullptr);
        // The menu entry holds a wrapper, and the icon item is its first child.
        auto* icon = dynamic_cast<ComboboxIconItem*>(entry.custom->getChildComponent(0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetText(), entry.text);
        EXPECT_EQ(icon->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFFFF0000u));
        icons.emplace_back(icon);
    }
    EXPECT_TRUE(icons[2]->IsSelected());
    EXPECT_EQ(icons[2]->GetBackground().GetInheritedColour(), juce::Colour(0xFF00FF00u));
    EXPECT_FALSE(icons[1]->IsSelected());
    // Answering closes the menu. All four items must be deleted by then, and the choice must still
    // reach the box.
    menus.Answer(4);
    for (const auto& icon : icons)
        EXPECT_EQ(icon.getComponent(), nullptr);
    EXPECT_EQ(box->GetText(), "D");
}

// A menu can be answered long after it was opened. The box and its builder are destroyed in
// between, so the answer must find out that its target is gone. The box pointer dangles from that
// point on, which is why only the table's log is checked.
TEST_F(ComboboxTest, AnAnswerAfterTheBoxIsGoneChangesNothing)
{
    Combobox* box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    box->OpenDropDown();
    root.DeleteAllNamedChildren();
    builder.reset();
    table.log.clear();
    menus.Answer(3);
    EXPECT_TRUE(table.log.empty());
}

TEST_F(ComboboxTest, StepSlotsDoNothingWithoutPositionsAndItemTextsRenameValues)
{
    // With all four values excluded there is no position to step to, so neither slot may write
    // anything.
    Combobox* box = Box("exclude-elements=\"A,B,C,D\"");
    ASSERT_NE(box, nullptr) << Error();
    table.log.clear();
    SlotFunctionCall<void()>(*box, "SetNextItem");
    SlotFunctionCall<void()>(*box, "SetPreviousItem");
    EXPECT_TRUE(table.log.empty());

    box = Box("");
    ASSERT_NE(box, nullptr) << Error();
    SetValue(*box, 1, 1.0f);
    // The arguments are the new text and the value index, here 3 for D. Unlike a renamed element,
    // this text appears both in the closed box and in the menu.
    SlotFunctionCall<void(const std::string&, int)>(*box, "SetItemText", std::string("Soft"), 3);
    EXPECT_EQ(box->GetText(), "Soft");
    box->OpenDropDown();
    EXPECT_EQ(menus.Items()[3].text, "Soft");
}

// Follows each attribute to the place where it takes effect: the area and item height recorded
// with the menu, the text colour of the hover drawable, and the role reported to accessibility
// tools.
TEST_F(ComboboxTest, PlacementItemHeightHoverColourAndRoleComeFromTheElement)
{
    Combobox* box = Box("align-popup-right=\"1\" item-height=\"22\" text-color=\"FFFFFFFF\" "
                        "text-color-hover=\"FF00FF00\"");
    ASSERT_NE(box, nullptr) << Error();
    box->OpenDropDown();
    EXPECT_EQ(menus.areas.back(), juce::Rectangle<int>(box->getScreenBounds().getBottomRight(), {}));
    EXPECT_EQ(menus.itemHeights.back(), 22);
    EXPECT_EQ(box->GetHoverDrawable().GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF00FF00u));
    EXPECT_TRUE(box->IsRepaintingOnMouseActivity());
    const std::unique_ptr<juce::AccessibilityHandler> handler = box->createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::comboBox);
    menus.Answer(0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
