// A browser column and its rows built from GUI files: the lazy row window,
// row placement in lists and grids, separators, row states, icons, state
// images and the column's signals and slot, with a recording owner in place
// of the browser.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBColumnOwner.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBSeparator.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::Test::EventOn;
using DeclarativeUI::Test::SlotFunctionCall;

/** Rows alternate leaf (even) and folder (odd); all user content unless
    `factory` says otherwise. */
class RecordingOwner : public IMCBColumnOwner
{
public:
    MCBItemInfo GetItemInfo(std::uint64_t, std::uint64_t row) override
    {
        // The column argument is ignored: parity of the row alone decides leaf or folder. Names
        // repeat when there are fewer than rows, so with two names row 2 gets names[2 % 2], the
        // first one. With no names the text is "Row 2".
        MCBItemInfo info;
        info.displayName = names.empty() ? "Row " + std::to_string(row) : names[row % names.size()];
        info.isLeaf = row % 2 == 0;
        info.isFactory = factory;
        return info;
    }
    bool OnItemClicked(std::uint64_t column, std::uint64_t row) override
    {
        // Clicks and removals are logged as (column, row), in the order they arrive, so a test can
        // compare the whole list at once.
        clicks.emplace_back(column, row);
        return true;
    }
    void OnItemDoubleClicked() override { ++doubleClicks; }
    void ConfirmRemoveAt(std::uint64_t column, std::uint64_t row) override { removals.emplace_back(column, row); }
    void OnColumnMouseEnter(const juce::MouseEvent&) override { ++entries; }
    bool OnColumnKeyPressed(const juce::KeyPress&) override { return true; }

    bool factory = false;
    std::vector<std::string> names;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> clicks;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> removals;
    int doubleClicks = 0;
    int entries = 0;
};

// Row template with two placeholders that MakeColumn fills in. Its list-names value must match the
// title "C" of the column, and the icon titles start with the title of the item. Tests rely on the
// icon places: the delete icon covers x 60 to 70 and the sub-menu icon x 80 to 90, both from y 2
// to 12.
const char* const kItem =
    "<MCBBrowsertextitem title=\"Item\" x=\"0\" y=\"0\" w=\"100\" h=\"%H%\" list-names=\"C\" "
    "%EXTRA%>"
    "<smartcomponent title=\"Item_SubMenuIcon\" x=\"80\" y=\"2\" w=\"10\" h=\"10\"/>"
    "<smartcomponent title=\"Item_DeleteIcon\" x=\"60\" y=\"2\" w=\"10\" h=\"10\"/>"
    "</MCBBrowsertextitem>";

class MCBColumnTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        // The tags are registered ahead of the base set-up, because the widget factory takes no
        // new ones once a build has run.
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
    }

    /** Builds a column 200 high and a row template (height itemHeight), then
        gives the column a clone of the template as the browser does. */
    MCBBrowserListContainer* MakeColumn(int itemHeight = 20, const std::string& columnAttributes = {},
                                        const std::string& itemAttributes = "bg-color-pre-selected=\"FF00FF00\"",
                                        const std::string& separators = {})
    {
        std::string item = kItem;
        // The counts 3 and 7 are the lengths of the placeholders "%H%" and "%EXTRA%"; a renamed
        // placeholder needs a new count.
        item.replace(item.find("%H%"), 3, std::to_string(itemHeight));
        item.replace(item.find("%EXTRA%"), 7, itemAttributes);
        // Each call throws away the GUI of the call before, so column and row pointers from an
        // earlier MakeColumn must not be used after it.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        // The item and the separators are declared ahead of the column in the same GUI, and the
        // column attributes are appended as raw text.
        if (!Build(DeclarativeUI::Test::Gui(item + separators +
                                            "<MCBBrowserlistcontainer title=\"C\" x=\"0\" y=\"0\" w=\"100\" "
                                            "h=\"200\" " +
                                            columnAttributes + "/>")))
            return nullptr;
        auto* column = dynamic_cast<MCBBrowserListContainer*>(Find("C"));
        declared = dynamic_cast<MCBBrowserItem*>(Find("Item"));
        // The null return covers a failed build as well as a missing or mistyped component, so
        // callers assert on it before any use.
        if (column == nullptr || declared == nullptr)
            return nullptr;
        // The column receives its own copy. The declared item stays in the GUI tree and remains
        // reachable through the declared member.
        std::unique_ptr<IMCBBrowserItem> clone = declared->Clone("Template_Item");
        clone->SetupFromTemplate(*declared, -1, 0, 0);
        column->SetItemTemplate(std::move(clone));
        // Separators are optional: if the GUI has no "RowSep", the cast gives null and the column
        // simply gets no row separator. "ColSep" below works the same way.
        if (auto* row = dynamic_cast<MCBSeparator*>(Find("RowSep")))
        {
            auto copy = row->Clone();
            copy->SetupFromTemplate(*row, -1, 0, 0, -1);
            column->SetRowSeparatorTemplate(std::move(copy));
        }
        if (auto* vertical = dynamic_cast<MCBSeparator*>(Find("ColSep")))
        {
            auto copy = vertical->Clone();
            copy->SetupFromTemplate(*vertical, -1, 0, 0, -1);
            column->SetColumnSeparatorTemplate(std::move(copy));
        }
        // Owner and index are in place before a test calls SetRowCount, which makes rows that take
        // their text and icons from the owner. Index 0 is the first number in the logged clicks
        // and removals.
        column->SetOwner(&owner);
        column->SetColumnIndex(0);
        return column;
    }

    // GetRow gives null for a row that is counted but not yet made, which is how the lazy window
    // becomes visible to a test.
    static std::vector<std::size_t> CreatedRows(const MCBBrowserListContainer& column)
    {
        std::vector<std::size_t> created;
        for (std::size_t i = 0; i < column.GetRowCount(); ++i)
            if (column.GetRow(static_cast<std::int64_t>(i)) != nullptr)
                created.push_back(i);
        return created;
    }

    // Both ends are included: Range(0, 29) holds 30 values.
    static std::vector<std::size_t> Range(std::size_t from, std::size_t to)
    {
        std::vector<std::size_t> range;
        for (std::size_t i = from; i <= to; ++i)
            range.push_back(i);
        return range;
    }

    RecordingOwner owner;
    MCBBrowserItem* declared = nullptr;
};

TEST_F(MCBColumnTest, RowsAreMadeOnlyInAWindowOfThreeScreensAroundTheView)
{
    MCBBrowserListContainer* column = MakeColumn();
    ASSERT_NE(column, nullptr) << Error();
    // The view is 200 high and a row 20, so one screen is 10 rows and three screens are 30. At the
    // top that gives rows 0 to 29, while the content already has its full height of 1000 * 20.
    column->SetRowCount(1000);
    EXPECT_EQ(column->GetContent().getHeight(), 20000);
    EXPECT_EQ(CreatedRows(*column), Range(0, 29));
    // One screen before row 500, the screen starting at it and one screen after make rows 490 to
    // 519. The rows made earlier are kept, so the result is two separate blocks.
    column->EnsureRowsCreated(500);
    std::vector<std::size_t> expected = Range(0, 29);
    for (std::size_t i : Range(490, 519))
        expected.push_back(i);
    EXPECT_EQ(CreatedRows(*column), expected);
    // Hiding also drops the rows, not just the visibility.
    column->Hide();
    EXPECT_EQ(column->GetRowCount(), 0u);
    EXPECT_FALSE(column->isVisible());
}

TEST_F(MCBColumnTest, AZeroHeightRowTemplateMakesNoRows)
{
    MCBBrowserListContainer* column = MakeColumn();
    ASSERT_NE(column, nullptr) << Error();
    // The height is changed on the column's own template before any row exists. With zero height
    // no number of rows fills a screen, so the window has to come out empty instead of dividing by
    // zero or making all 50.
    column->GetItemTemplate()->setSize(100, 0);
    column->SetRowCount(50);
    EXPECT_TRUE(CreatedRows(*column).empty());
    // Selecting and scrolling must cope with a row that was never made; the index is still
    // remembered.
    column->SelectRow(3, true);
    column->KeepPreselectedInView(true, false);
    EXPECT_EQ(column->GetSelectedIndex(), 3);
}

TEST_F(MCBColumnTest, RowsAreNamedPlacedAndDescribedByTheOwner)
{
    MCBBrowserListContainer* column = MakeColumn();
    ASSERT_NE(column, nullptr) << Error();
    // Row 2 wraps round to the first name. The slash checks that a row shows just the last part of
    // a path, "Warm Pad".
    owner.names = {"Pads/Warm Pad", "Bass"};
    column->SetRowCount(3);
    IMCBBrowserItem* row = column->GetRow(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getName(), "Item_2");
    // Row 2 starts at 2 * 20 = 40 and keeps the template's width and height.
    EXPECT_EQ(row->getBounds(), juce::Rectangle<int>(0, 40, 100, 20));
    EXPECT_EQ(row->GetText(), "Warm Pad");
    EXPECT_EQ(row->list, column);
    // Rows are children of the scrolled content, not of the column itself.
    EXPECT_EQ(row->getParentComponent(), &column->GetContent());
}

TEST_F(MCBColumnTest, RowsDrawTheirTextInTheTemplatesColoursAndTheLayoutKeepsTheirExtent)
{
    MCBBrowserListContainer* column =
        MakeColumn(20, {}, "text-color=\"FFDDE1E8\" text-color-active=\"FF00FFFF\" bg-color=\"FF181B21\"");
    ASSERT_NE(column, nullptr) << Error();
    owner.names = {"A", "B", "C"};
    // Three rows are 60 high in a column of 200, so the content is shorter than the view. The
    // layout check at the end depends on that.
    column->SetRowCount(3);
    IMCBBrowserItem* row = column->GetRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetOffTextColour(), juce::Colour(0xFFDDE1E8u)) << "not a new row's unset colour";
    // The colour must also reach the drawable that paints the text, not stop at the row's own
    // setting.
    EXPECT_EQ(row->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFFDDE1E8u));
    column->SelectRow(1, true);
    // Selecting the row switches the same drawable to the active colour.
    EXPECT_EQ(row->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF00FFFFu));

    // A layout pass (a show, a new size) leaves the rows reachable: the
    // content keeps the rows' extent, so a click over a row reaches it.
    column->UpdateChildrenBounds();
    EXPECT_EQ(column->GetContent().getBounds(), juce::Rectangle<int>(0, 0, 100, 60));
    EXPECT_TRUE(column->GetContent().getLocalBounds().contains(row->getBounds()));
}

struct IconCase
{
    const char* what;
    bool factory;
    std::int64_t row;
    bool subMenu;
    bool deleteIcon;
};

TEST_F(MCBColumnTest, FolderRowsGetTheSubMenuIconAndUserRowsTheDeleteIcon)
{
    // The sub-menu icon follows the parity of the row, odd being a folder, and the delete icon
    // follows the factory flag. The four cases cover both answers for each icon independently.
    const IconCase cases[] = {
        {"user leaf", false, 0, false, true},
        {"user folder", false, 1, true, true},
        {"factory leaf", true, 0, false, false},
        {"factory folder", true, 1, true, false},
    };
    for (const IconCase& c : cases)
    {
        MCBBrowserListContainer* column = MakeColumn();
        ASSERT_NE(column, nullptr) << Error();
        // Set before SetRowCount, because the icons are looked at on rows made by that call.
        owner.factory = c.factory;
        column->SetRowCount(2);
        IMCBBrowserItem* row = column->GetRow(c.row);
        ASSERT_NE(row, nullptr) << c.what;
        EXPECT_EQ(row->GetSubMenuIcon() != nullptr, c.subMenu) << c.what;
        EXPECT_EQ(row->GetDeleteIcon() != nullptr, c.deleteIcon) << c.what;
        if (row->GetSubMenuIcon() != nullptr)
        {
            EXPECT_EQ(row->GetSubMenuIcon()->getBounds(), juce::Rectangle<int>(80, 2, 10, 10)) << c.what;
            // The icon exists from the start but stays hidden until the row is selected or
            // pre-selected.
            EXPECT_FALSE(row->GetSubMenuIcon()->isVisible()) << c.what;
        }
    }
}

TEST_F(MCBColumnTest, FactoryRowsOfferRemovalOnlyInSoundDesignMode)
{
    // The first pair spells out its type so that the list has one; the second is converted to it.
    for (const auto& [marker, offered] : {std::pair<const char*, bool>{"1", true}, {"0", false}})
    {
        // The marker is written before the column is built, and each pass builds a new one, so no
        // state of the "1" pass carries over into the "0" pass.
        Write("shared/Corvane/sounddesignmode.txt", marker);
        MCBBrowserListContainer* column = MakeColumn();
        ASSERT_NE(column, nullptr) << Error();
        owner.factory = true;
        column->SetRowCount(1);
        EXPECT_EQ(column->GetRow(0)->GetDeleteIcon() != nullptr, offered) << marker;
    }
}

TEST_F(MCBColumnTest, TheDeleteIconShowsOnHoverAndAClickOnItAsksTheOwner)
{
    MCBBrowserListContainer* column = MakeColumn();
    ASSERT_NE(column, nullptr) << Error();
    column->SetRowCount(2);
    IMCBBrowserItem* row = column->GetRow(1);
    // Row 1 is user content here, as the owner's factory flag is false by default, so it has a
    // delete icon.
    ASSERT_NE(row->GetDeleteIcon(), nullptr);
    row->mouseEnter(EventOn(*row, 5.0f, 5.0f));
    EXPECT_TRUE(row->GetDeleteIcon()->isVisible());
    // The row also passes the pointer's entry on to the owner.
    EXPECT_EQ(owner.entries, 1);
    // Moving onto the icon keeps it; leaving the row hides it.
    row->mouseExit(EventOn(*row, 65.0f, 5.0f));
    // The point (65, 5) lies inside the icon, which covers x 60 to 70 and y 2 to 12. JUCE reports
    // an exit from the row when the pointer moves onto a child, so the row has to tell this from
    // really leaving.
    EXPECT_TRUE(row->GetDeleteIcon()->isVisible());
    // At y 30 the pointer is below the row, which is 20 high.
    row->mouseExit(EventOn(*row, 5.0f, 30.0f));
    EXPECT_FALSE(row->GetDeleteIcon()->isVisible());
    // Calls the row's handler directly with the icon as the clicked component. The owner is asked
    // about column 0, row 1, and no click is logged for the row.
    row->onSmartComponentClicked(row->GetDeleteIcon(), EventOn(*row->GetDeleteIcon()));
    EXPECT_EQ(owner.removals, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}}));
    // A release on the row away from the icons is a plain click: it reaches the owner once and
    // leaves the row toggled on.
    row->mouseUp(EventOn(*row, 5.0f, 5.0f));
    EXPECT_EQ(owner.clicks, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}}));
    EXPECT_TRUE(row->GetToggleState());
}

TEST_F(MCBColumnTest, GridRowsShareALineAndSeparatorsAlternateInAGrid)
{
    // Three items to a line with a row separator 3 high and a column separator 4 wide. The
    // separator height makes the offset within a line easy to read: k * 3 / 3 puts items 0, 1 and
    // 2 at y 0, 1 and 2.
    MCBBrowserListContainer* column =
        MakeColumn(20, "number-of-column=\"3\"", "",
                   "<MCBItemseparator title=\"RowSep\" x=\"0\" y=\"0\" w=\"100\" h=\"3\" list-names=\"C\"/>"
                   "<MCBItemseparator title=\"ColSep\" x=\"0\" y=\"0\" w=\"4\" h=\"20\" list-names=\"C\" "
                   "is-vertical=\"1\"/>");
    ASSERT_NE(column, nullptr) << Error();
    column->SetRowCount(4);
    ASSERT_EQ(CreatedRows(*column).size(), 4u);
    // Items of one line sit k * Sh / c apart, within the line's height.
    for (std::int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(column->GetRow(i)->getY(), static_cast<int>(i)) << i;
    // Items run left to right, and item 3 returns to the x of item 0.
    EXPECT_LT(column->GetRow(0)->getX(), column->GetRow(1)->getX());
    EXPECT_EQ(column->GetRow(3)->getX(), column->GetRow(0)->getX());
    EXPECT_EQ(column->GetRow(3)->getY(), 23); // line 1: H + Sh
    // A separator is named after its template and the row it follows. Row 0 has a neighbour on its
    // line and gets the vertical one; row 2 ends its line and gets the horizontal one.
    auto* afterRow0 = dynamic_cast<MCBSeparator*>(column->GetContent().FindChildRecursive("ColSep_0", false));
    auto* afterRow2 = dynamic_cast<MCBSeparator*>(column->GetContent().FindChildRecursive("RowSep_2", false));
    ASSERT_NE(afterRow0, nullptr);
    ASSERT_NE(afterRow2, nullptr);
    EXPECT_TRUE(afterRow0->IsVertical());
    EXPECT_FALSE(afterRow2->IsVertical());
    EXPECT_EQ(afterRow0->getY(), 0); // inside line 0, not above the column
}

TEST_F(MCBColumnTest, AOneColumnSeparatorFollowsItsRow)
{
    MCBBrowserListContainer* column = MakeColumn(
        20, {}, "", "<MCBItemseparator title=\"RowSep\" x=\"0\" y=\"0\" w=\"100\" h=\"3\" list-names=\"C\"/>");
    ASSERT_NE(column, nullptr) << Error();
    column->SetRowCount(5);
    // Five rows have four separators between them, as none follows the last row: 100 + 12 = 112.
    EXPECT_EQ(column->GetContent().getHeight(), 5 * 20 + 4 * 3);
    auto* separator = column->GetContent().FindChildRecursive("RowSep_3", false);
    ASSERT_NE(separator, nullptr);
    // Row 3 starts at 3 * 23 = 69 and ends at 89, which is where its separator begins. Row 4
    // follows 3 further down, at 92.
    EXPECT_EQ(separator->getY(), 4 * 20 + 3 * 3);
    EXPECT_EQ(column->GetRow(4)->getY(), 4 * 23);
}

TEST_F(MCBColumnTest, SelectionAndPreselectionMoveTheRowStates)
{
    MCBBrowserListContainer* column = MakeColumn();
    ASSERT_NE(column, nullptr) << Error();
    SignalLog signals;
    signals.Listen(*column, "SelectedItemText");
    signals.Listen(*column, "PreSelectedItemText");
    column->SetRowCount(6);
    // Row 3 is odd and so a folder; a leaf would have no sub-menu icon to check.
    column->SelectRow(3, true);
    IMCBBrowserItem* selected = column->GetRow(3);
    // State 3 (selected and pre-selected) shows a folder's sub-menu icon.
    EXPECT_TRUE(selected->IsSelected());
    EXPECT_TRUE(selected->GetSubMenuIcon()->isVisible());
    // Moves the pre-selection away while row 3 stays selected, so the two states part: row 3 drops
    // its icon but not its selection.
    column->PreselectRow(5);
    EXPECT_TRUE(selected->IsSelected());
    EXPECT_FALSE(selected->GetSubMenuIcon()->isVisible()); // state 2
    IMCBBrowserItem* preselected = column->GetRow(5);
    EXPECT_FALSE(preselected->IsSelected());
    EXPECT_TRUE(preselected->GetToggleState());
    EXPECT_TRUE(preselected->GetSubMenuIcon()->isVisible()); // state 1 with pre-selected colours
    // Back on the selected row, the two states join again and row 5 returns to its plain state.
    column->PreselectRow(3);
    EXPECT_TRUE(selected->GetSubMenuIcon()->isVisible());
    EXPECT_FALSE(preselected->GetToggleState());
    // The first selection sends just its own signal, although it also pre-selects the row. Each
    // later move of the pre-selection sends one signal.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"SelectedItemText:Row 3", "PreSelectedItemText:Row 5",
                                                        "PreSelectedItemText:Row 3"}));
    // The index -1 clears the selection.
    column->SelectRow(-1, true);
    EXPECT_FALSE(selected->IsSelected());
    EXPECT_EQ(column->GetSelectedIndex(), -1);
}

TEST_F(MCBColumnTest, PreselectingWithoutPreselectedColoursChangesNothing)
{
    // The empty item attributes replace MakeColumn's default, which is what sets a pre-selected
    // background colour.
    MCBBrowserListContainer* column = MakeColumn(20, {}, "");
    ASSERT_NE(column, nullptr) << Error();
    column->SetRowCount(2);
    // Row 1 is a folder, so it has an icon that would show if the pre-selection took effect.
    column->PreselectRow(1);
    EXPECT_FALSE(column->GetRow(1)->GetToggleState());
    EXPECT_FALSE(column->GetRow(1)->GetSubMenuIcon()->isVisible());
}

TEST_F(MCBColumnTest, TheActiveBackgroundSlotRecoloursTemplateAndRows)
{
    MCBBrowserListContainer* column = MakeColumn();
    ASSERT_NE(column, nullptr) << Error();
    column->SetRowCount(3);
    // Calls the slot by name with the colour as ARGB hex text, as a connected signal would.
    SlotFunctionCall<void(const std::string&)>(*column, "SetItemsBGActiveColor", std::string("FF112233"));
    // The template has to change along with the rows, or rows made later would still get the old
    // colour.
    EXPECT_EQ(column->GetItemTemplate()->GetToggleSettings().backgroundActive.getARGB(), 0xFF112233u);
    for (std::int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(column->GetRow(i)->GetToggleSettings().backgroundActive.getARGB(), 0xFF112233u) << i;
}

TEST_F(MCBColumnTest, StateImagesFollowTheConversionFileAndFallBack)
{
    // An image is found by base name plus state suffix. Just three files exist, so the other
    // states must fall back or stay empty.
    Write("images/rows/pads_off.png", PngBytes(juce::Colours::red));
    Write("images/rows/pads_on.png", PngBytes(juce::Colours::blue));
    Write("images/rows/lead_off.png", PngBytes(juce::Colours::green));
    // Each line is read as text, image name and icon name. The line "short" has two fields and is
    // skipped, "lead" has an empty image name, and "Bass" keeps its capital in the map.
    Write("lists/convert.txt", "keys;pads;icon\nlead;;lead-icon\nshort;pads\nBass;pads;icon\n");
    const std::string images = "image-folder=\"" + mFolder.Path() + "/images/rows\" image-extension=\".png\" "
                               "item-conversion-file=\"lists/convert.txt\" ";
    MCBBrowserListContainer* column = MakeColumn(20, {}, images + "image-is-background=\"1\"");
    ASSERT_NE(column, nullptr) << Error();
    EXPECT_EQ(declared->GetImageNames().count("short"), 0u);
    EXPECT_EQ(declared->GetImageNames().at("Bass"), "pads");
    // These names reach the rows capitalised. The lookup lower-cases them, so "Keys" finds the key
    // "keys", while "Bass" becomes "bass" and misses the key "Bass".
    owner.names = {"Keys", "Bass", "Lead"};
    column->SetRowCount(3);
    // "Keys" converts to the "pads" images; "hover_off" and "pre_selected" fall back.
    IMCBBrowserItem* keys = column->GetRow(0);
    EXPECT_TRUE(keys->HasImage("img-off"));
    EXPECT_EQ(keys->GetImageName("img-hover-off"), keys->GetImageName("img-off"));
    EXPECT_EQ(keys->GetImageName("img-pre-selected"), keys->GetImageName("img-on"));
    // A capitalised key never matches the lower-cased text: "bass_off" is missing.
    EXPECT_FALSE(column->GetRow(1)->HasImage("img-off"));
    // An empty conversion falls back to the text itself.
    EXPECT_TRUE(column->GetRow(2)->HasImage("img-off"));

    // Same images without image-is-background: the row then has no state image. This call also
    // deletes the first column, so its rows are not touched from here on.
    MCBBrowserListContainer* plain = MakeColumn(20, {}, images);
    ASSERT_NE(plain, nullptr) << Error();
    plain->SetRowCount(1);
    EXPECT_FALSE(plain->GetRow(0)->HasImage("img-off"));
}

TEST_F(MCBColumnTest, AnItemWithoutListNamesIsBuiltAndSaysSo)
{
    // The expected message is logged below the usual level, so the category is opened up for the
    // one build.
    CLog::GetInstance().SetCategoryLevel("GUI", CLog::kDebug);
    ::Corvane::Test::CapturingLogSink log;
    // A missing list-names is reported but does not fail the build, and the list of names is then
    // empty.
    MCBBrowserItem* item = BuildOne<MCBBrowserItem>("<MCBBrowsertextitem title=\"C\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>");
    // Put back before the first ASSERT, since a failure there would leave the test with the
    // category still at debug level.
    CLog::GetInstance().SetCategoryLevel("GUI", CLog::kWarning);
    ASSERT_NE(item, nullptr) << Error();
    EXPECT_TRUE(item->GetListNames().empty());
    EXPECT_TRUE(log.Contains("Mandatory attribute list-names not found or is empty for component : C"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
