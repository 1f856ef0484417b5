// The result list built by the UI builder inside a zoomable viewport, over a
// test list of 10 rows 20 px high: clicks and double clicks with event times,
// the delayed click with its timer called directly, selection keys, drags
// with their image, the column layout, the hover marquee and paint probes.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);

// Columns past the second give an empty text instead of failing. An empty name matters as well,
// since the list gives no click for a row whose first cell is empty.
struct TestRow
{
    std::string name;
    std::string detail;
    std::string GetCellText(int column) const { return column == 0 ? name : column == 1 ? detail : std::string(); }
};

/** Rows "r0".."r9"; records what a subclass would start a drag with. */
class TestList : public SRows<TestRow>, public ResultList
{
public:
    // Passes itself to ResultList as the source of the rows. SRows is the first base, so it is
    // already constructed at that point; the order of the bases has to stay.
    TestList(const std::string& name, const ResultListAttributes& attributes) : ResultList(name, attributes, this)
    {
        for (int i = 0; i < 10; ++i)
            mRows.push_back({"r" + std::to_string(i), "detail " + std::to_string(i)});
        // Both columns keep their default widths, half of the available width each, as the layout
        // test shows with 180 of 360 px.
        ResultListColumn name0, detail;
        SetColumns({name0, detail});
    }
    void OnRowsChanged() override { ResizeToRows(); }
    // With the initial -1 no row is excluded.
    bool IsRowClickable(int row) const override { return row != unclickable; }
    // Keeps the image and offset instead of starting a real drag, which would need a live mouse.
    void StartRowDrag(juce::DragAndDropContainer&, const juce::Image& image, juce::Point<int> offset) override
    {
        dragImage = image;
        dragOffset = offset;
    }
    // Direct access to the records: a test that changes their number calls ResizeToRows itself to
    // bring the height up to date.
    std::vector<TestRow>& RowRecords() { return mRows; }
    using ResultList::RowFont;

    int unclickable = -1;
    juce::Image dragImage;
    juce::Point<int> dragOffset;
};

// Each click is a pair of row and kind, where kind 1 is a single click and 0 a double click.
struct ListRecorder : ResultList::IListener
{
    void OnRowClicked(int row, int kind) override { clicks.emplace_back(row, kind); }
    void OnDeleteRequested(const std::vector<int>& rows) override { deleted.push_back(rows); }
    void OnSelectionChanged(const std::vector<int>&) override { ++selectionChanges; }
    void OnHoverChanged(int row) override { hovers.push_back(row); }
    std::vector<std::pair<int, int>> clicks;
    std::vector<std::vector<int>> deleted;
    std::vector<int> hovers;
    int selectionChanges = 0;
};

// The static local registers the tag only once, however often the function is called.
void RegisterTestList()
{
    static const bool done = [] {
        UIBuilder::GetWidgetFactory().Register(
            "test_resultlist", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                return std::unique_ptr<SmartComponent>(
                    std::make_unique<TestList>(name, ResultList::GetResultListAttribute(node, builder, name)));
            });
        return true;
    }();
    (void)done;
}
// Tags register before the first build of the process.
[[maybe_unused]] const bool kTestListRegistered = (RegisterTestList(), true);

// Leaves out the font on purpose. BuildList adds it by default, so a test can omit this one
// required attribute by passing an empty string.
const std::string kListStyle =
    "title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" fontsize-title=\"14\" "
    "fontsize=\"12\" scrollbar-width=\"8\" row-height=\"20\" bg-hover-color=\"ff00ff00\" "
    "bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" text-active-color=\"ffffffff\" "
    "text-color-grey=\"ff808080\" bg-color=\"ff000000\"";

/** A drag and drop host around the builder's root, as the editor has. */
struct DragHost : juce::Component, juce::DragAndDropContainer
{
};

class ResultListTest : public BuilderTest
{
protected:
    // Root is placed inside the host because the list needs a drag and drop container among its
    // parents before StartRowDrag can be given one.
    void SetUp() override
    {
        BuilderTest::SetUp();
        host.setSize(300, 200);
        host.addAndMakeVisible(root);
    }
    void TearDown() override
    {
        // The host is a member of this class and goes before the inherited root, so root is taken
        // out first.
        host.removeChildComponent(&root);
        BuilderTest::TearDown();
    }
    // Replaces any earlier tree and puts the list in a view 100 px high, five rows of 20 px. The
    // list is named in attached_comp, and its height of 200 in the XML gives way to one computed
    // from its rows.
    TestList* BuildList(const std::string& attributes = "font=\"DejaVu Sans\"")
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        if (!Build(Gui("<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" attached_comp=\"L\">"
                       "<test_resultlist title=\"L\" check-bounds=\"0\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" " +
                       kListStyle + " " + attributes + "/></zoomablecomponent>")))
            return nullptr;
        list = dynamic_cast<TestList*>(Find("L"));
        if (list != nullptr)
            list->AddListener(&recorder);
        return list;
    }
    /** A release at the row's middle, at the event time in ms. */
    void ReleaseOn(int row, std::int64_t ms, juce::ModifierKeys mods = {})
    {
        // Row 3, for example, is released at y 3 * 20 + 10 = 70.
        list->mouseUp(Event({10.0f, row * 20.0f + 10.0f}, mods, ms));
    }
    // Positions are relative to the list. The default downAt, with its negative x, stands for a
    // press at the release point, so there is no drag distance; drag tests pass their own. The
    // time in ms serves for both press and event, and the double click rule is tested with it
    // instead of real waiting.
    juce::MouseEvent Event(juce::Point<float> at, juce::ModifierKeys mods = {}, std::int64_t ms = 0,
                           juce::Point<float> downAt = {-1.0f, -1.0f})
    {
        if (downAt.x < 0)
            downAt = at;
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, list, list, juce::Time(ms), downAt, juce::Time(ms), 1, false);
    }

    DragHost host;
    TestList* list = nullptr;
    ListRecorder recorder;
};

using Clicks = std::vector<std::pair<int, int>>;

TEST_F(ResultListTest, BuiltInsideAZoomableItFindsItsContainerAndSizesToItsRows)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(Find("Z"));
    EXPECT_EQ(list->GetContainer(), zoomable);
    EXPECT_TRUE(list->IsLoaded());
    EXPECT_EQ(list->getHeight(), 11 * 20); // ten rows and the extra row
    EXPECT_EQ(list->GetFirstVisibleRow(), 0);
    // The 100 px view ends where row 5 begins, at y 100, and that row is counted as visible.
    EXPECT_EQ(list->GetLastVisibleRow(), 5);
    // The extra row counts as a row here: 219 / 20 is 10. From 220 on the point is below the list,
    // which gives -1.
    EXPECT_EQ(list->GetRowAtY(219), 10);
    EXPECT_EQ(list->GetRowAtY(220), -1);

    list->RowRecords().clear();
    list->ResizeToRows();
    EXPECT_EQ(list->getHeight(), 20);
    // Without rows and without the extra row the height still stays at one row, so the list does
    // not collapse to nothing.
    list->SetExtraRows(0);
    list->ResizeToRows();
    EXPECT_EQ(list->getHeight(), 20);

    // No row height at width 0: no point is over a row.
    list->setSize(0, 20);
    EXPECT_EQ(list->GetRowHeightPixels(), 0);
    EXPECT_EQ(list->GetRowAtY(0), -1);
}

TEST_F(ResultListTest, ColumnsAreLaidOutInsideThePadding)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    list->setSize(400, list->getHeight());
    // Padding of 20 on both sides leaves 360 px, split into two columns of 180: the first starts
    // at 20 and the second at 20 + 180 = 200.
    list->LayoutColumns(400 - 2 * 20, 20);
    const auto& columns = list->GetColumns();
    EXPECT_EQ(columns[0].x, 20);
    EXPECT_EQ(columns[1].x, 200);
    EXPECT_EQ(columns[0].width, 180);
    EXPECT_EQ(columns[1].width, 180);

    ResultListColumn column;
    column.SetTitles({"Name", "Author"});
    EXPECT_EQ(column.title, "Name");
    column.marginFraction = 0.1f;
    std::vector<ResultListColumn> one{column};
    // The margin is a share of the whole 200 px, not of the column: 20 px. Text starts at 5 + 20 =
    // 25, and the column's 100 px less the margin leave 80.
    LayoutResultListColumns(one, 200, 5);
    EXPECT_EQ(one[0].textX, 25);
    EXPECT_EQ(one[0].textWidth, 80);
}

TEST_F(ResultListTest, AMissingRequiredAttributeStopsTheBuild)
{
    EXPECT_EQ(BuildList(""), nullptr);
    EXPECT_NE(Error().find("L: Attribute (font) required not defined"), std::string::npos) << Error();
}

TEST_F(ResultListTest, DoubleClicksNeedTheSameRowWithin400Ms)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    int doubles = 0;
    struct Counter : Slots
    {
    } counter;
    // The double click is also checked as a signal, connected by name to this slot, besides the
    // listener's report.
    counter.RegisterSlot<void()>("Count", [&doubles] { ++doubles; });
    ASSERT_TRUE(SignalConnector(list, &counter).Connect("ListDoubleClicked", "Count"));

    ReleaseOn(3, 1000);
    // 399 ms after the first release, so it completes a double click. The first click has already
    // been reported as a single one, because the default click mode does not wait.
    ReleaseOn(3, 1399);
    EXPECT_EQ(recorder.clicks, (Clicks{{3, 1}, {3, 0}}));
    EXPECT_EQ(doubles, 1);

    recorder.clicks.clear();
    ReleaseOn(4, 5000);
    // Exactly 400 ms is too late and counts as a new single click.
    ReleaseOn(4, 5400);
    EXPECT_EQ(recorder.clicks, (Clicks{{4, 1}, {4, 1}}));

    // After a right click the next left click cannot complete a double click.
    recorder.clicks.clear();
    // The right release reports nothing itself and must not count as the first half of a double
    // click, though the left one follows within 100 ms.
    ReleaseOn(5, 9000, kRight);
    ReleaseOn(5, 9100);
    EXPECT_EQ(recorder.clicks, (Clicks{{5, 1}}));
    EXPECT_EQ(doubles, 1);
}

TEST_F(ResultListTest, ClickModeOneReportsASingleClickOnlyAfterItsTimer)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    list->SetClickMode(1);
    // In this mode the release only starts the timer, so a single click is not reported while a
    // second one could still make it a double click.
    ReleaseOn(2, 1000);
    EXPECT_TRUE(recorder.clicks.empty());
    EXPECT_TRUE(list->isTimerRunning(ResultList::kClickTimer));
    list->timerCallback(ResultList::kClickTimer);
    EXPECT_EQ(recorder.clicks, (Clicks{{2, 1}}));
    EXPECT_FALSE(list->isTimerRunning(ResultList::kClickTimer));

    recorder.clicks.clear();
    ReleaseOn(6, 3000);
    // The second release within 400 ms stops the timer and reports the double click alone.
    ReleaseOn(6, 3200);
    EXPECT_FALSE(list->isTimerRunning(ResultList::kClickTimer));
    // A late tick after the double click must not add the single click that was held back.
    list->timerCallback(ResultList::kClickTimer);
    EXPECT_EQ(recorder.clicks, (Clicks{{6, 0}}));
}

TEST_F(ResultListTest, CtrlAndShiftEditTheSelectionWithoutReportingClicks)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    ReleaseOn(2, 1000);
    // The releases are a second apart, so none of them can pair up as a double click. Ctrl adds
    // row 5 and, on the next release, takes row 2 out again.
    ReleaseOn(5, 2000, kCtrl);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{2, 5}));
    ReleaseOn(2, 3000, kCtrl);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{5}));
    // The range runs from the selected row 5 to 8, although the last release was on row 2, which
    // Ctrl had just removed.
    ReleaseOn(8, 4000, kShift);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(recorder.clicks, (Clicks{{2, 1}}));

    // A plain click selects the row alone.
    ReleaseOn(1, 5000);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1}));
}

TEST_F(ResultListTest, RowsWithoutAFirstCellOrNotClickableGiveNoClick)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    // Only the name is emptied; the detail text remains, so the first cell alone decides.
    list->RowRecords()[4].name.clear();
    ReleaseOn(4, 1000);
    EXPECT_TRUE(list->GetSelection().empty());
    EXPECT_TRUE(recorder.clicks.empty());

    list->unclickable = 6;
    ReleaseOn(6, 3000);
    // A second release 100 ms later checks that a row that is not clickable gives no double click
    // either.
    ReleaseOn(6, 3100);
    EXPECT_TRUE(list->GetSelection().empty());
    EXPECT_TRUE(recorder.clicks.empty());

    // Below the last row (the extra row) nothing is selected.
    ReleaseOn(10, 5000);
    EXPECT_TRUE(list->GetSelection().empty());
}

TEST_F(ResultListTest, ArrowKeysWrapAndDeleteIsUsedOnlyWhenAllowed)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    struct Case
    {
        std::vector<int> selection;
        int key;
        int expected;
    };
    // Down from the last row wraps to 0, and up from row 0 wraps to 9. With nothing selected the
    // up key takes row 0; the last case is a plain step from 4 to 5.
    for (const Case& c : {Case{{9}, juce::KeyPress::downKey, 0}, Case{{0}, juce::KeyPress::upKey, 9},
                          Case{{}, juce::KeyPress::upKey, 0}, Case{{4}, juce::KeyPress::downKey, 5}})
    {
        list->SetSelection(c.selection, false);
        recorder.clicks.clear();
        EXPECT_TRUE(list->keyPressed(juce::KeyPress(c.key)));
        EXPECT_EQ(list->GetSelection(), std::vector<int>{c.expected});
        // A move by key is reported like a single click, kind 1, on the new row.
        EXPECT_EQ(recorder.clicks, (Clicks{{c.expected, 1}}));
    }

    list->SetSelection({3, 4}, false);
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    ASSERT_EQ(recorder.deleted.size(), 1u);
    EXPECT_EQ(recorder.deleted[0], (std::vector<int>{3, 4}));
    list->SetDeleteAllowed(false);
    // Returning false leaves the key unused, so other components may still handle it.
    EXPECT_FALSE(list->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(recorder.deleted.size(), 1u);
}

TEST_F(ResultListTest, ADragStartsPastSixPixelsAndLeavesTheSelectionAsItWas)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    list->SetDragEnabled(true);
    list->SetSelection({1}, false);
    const juce::Point<float> down{30.0f, 50.0f}; // row 2
    // Moves 6 px from the press, which is not enough; the next event, at 7 px, starts the drag.
    list->mouseDrag(Event({36.0f, 50.0f}, {}, 0, down));
    EXPECT_FALSE(list->IsDragging());
    list->mouseDrag(Event({37.0f, 50.0f}, {}, 0, down));
    ASSERT_TRUE(list->IsDragging());
    // The pressed row 2 is not part of the selection, so it is dragged alone and row 1 stays
    // selected.
    EXPECT_EQ(list->GetDraggedRows(), (std::vector<int>{2}));
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1}));
    EXPECT_EQ(list->dragImage.getHeight(), 20);
    // The image lies left of and above the pointer: 30 px for the press at x 30, and 10 px because
    // y 50 is 10 px below the top of row 2 at 40.
    EXPECT_EQ(list->dragOffset, juce::Point<int>(-30, 10 - 20));

    // The release that ends a drag must not count as a click on the row under it.
    list->mouseUp(Event({37.0f, 50.0f}, {}, 100, down));
    EXPECT_FALSE(list->IsDragging());
    EXPECT_TRUE(recorder.clicks.empty());
}

TEST_F(ResultListTest, TheDragImageHoldsAtMost25Rows)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    auto& rows = list->RowRecords();
    // Adds 20 rows, 30 in total, to exceed the limit of 25 in the image.
    for (int i = 10; i < 30; ++i)
        rows.push_back({"r" + std::to_string(i), ""});
    list->ResizeToRows();
    std::vector<int> all(30);
    for (int i = 0; i < 30; ++i)
        all[static_cast<std::size_t>(i)] = i;
    list->SetSelection(all, false);
    list->SetDragEnabled(true);
    // The press is on row 0, which is selected, so the drag takes the whole selection.
    list->mouseDrag(Event({40.0f, 10.0f}, {}, 0, {30.0f, 10.0f}));
    ASSERT_TRUE(list->IsDragging());
    const int f = list->getWidth();
    EXPECT_EQ(list->dragImage.getHeight(), 25 * 20);
    // The image is 2.5 percent narrower than the list, with the cut rounded down: a width of 300
    // gives 300 - 7 = 293.
    EXPECT_EQ(list->dragImage.getWidth(), f - static_cast<int>(f * 0.025f));
    // Only the picture is limited; all 30 rows remain selected.
    EXPECT_EQ(list->GetSelection(), all);
}

TEST_F(ResultListTest, TheHoveredRowsOverflowingCellScrollsLikeAMarquee)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    list->SetMarqueeEnabled(true);
    // Column 1 overflows by exactly 30 px on row 3.
    auto& row = list->RowRecords()[3];
    // Changes the text without changing the number of rows, so no new height is needed. The width
    // is then measured in the row's own font.
    row.detail = "a rather long detail text for the column";
    const int textWidth =
        static_cast<int>(std::ceil(list->RowFont(3).getStringWidthFloat(juce::String(row.detail))));
    const int columnWidth = list->GetColumns()[1].textWidth;
    ASSERT_GT(textWidth, 0);
    const int needed = columnWidth + 30;
    while (static_cast<int>(std::ceil(list->RowFont(3).getStringWidthFloat(juce::String(row.detail)))) < needed)
        row.detail += "x";
    // Measured again, since the last added letter can go past the target. For a column of 150 px
    // the loop stops at 180 or more; a text of 184 px gives an overflow of -34.
    const int overflow =
        columnWidth - static_cast<int>(std::ceil(list->RowFont(3).getStringWidthFloat(juce::String(row.detail))));
    ASSERT_LE(overflow, -30);

    // y 70 lies in row 3. Entering the row sets the hover and starts the marquee, as its second
    // column overflows.
    list->mouseMove(Event({10.0f, 70.0f}));
    EXPECT_EQ(list->GetHoveredRow(), 3);
    EXPECT_EQ(recorder.hovers, (std::vector<int>{3}));
    ASSERT_TRUE(list->isTimerRunning(ResultList::kMarqueeTimer));
    // The marquee takes 20 ms per overflowing pixel: an overflow of -34 needs 680 ms.
    const float duration = static_cast<float>(-overflow) * 20.0f;
    bool reachedEnd = false;
    bool cameBack = false;
    for (int tick = 0; tick < 400 && !cameBack; ++tick)
    {
        // Taken before the tick, as the offset set by the tick belongs to this time.
        const float elapsed = list->GetMarqueeElapsed();
        list->timerCallback(ResultList::kMarqueeTimer);
        const int offset = list->GetMarqueeOffsets()[1];
        // The short name in column 0 fits, so it must stay still while its neighbour scrolls.
        EXPECT_EQ(list->GetMarqueeOffsets()[0], 0);
        if (elapsed <= 500.0f && !reachedEnd)
        {
            EXPECT_EQ(offset, 0) << elapsed;
        }
        // After the 500 ms wait and the scroll itself the text rests for another 500 ms. With 680
        // ms of scrolling, each tick from 1180 to 1680 ms must show the full overflow.
        if (elapsed >= 500.0f + duration && elapsed <= 1000.0f + duration)
        {
            EXPECT_EQ(offset, overflow) << elapsed;
            reachedEnd = true;
        }
        // Reads the time after the tick: 0 marks the start of a new round. It counts only once the
        // end was reached, because the first round starts at 0 too.
        cameBack = reachedEnd && list->GetMarqueeElapsed() == 0.0f;
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(cameBack);
    // The first tick of the new round falls into its wait, so the text is back at offset 0.
    list->timerCallback(ResultList::kMarqueeTimer);
    EXPECT_EQ(list->GetMarqueeOffsets()[1], 0);

    list->mouseExit(Event({10.0f, 70.0f}));
    EXPECT_FALSE(list->isTimerRunning(ResultList::kMarqueeTimer));
    EXPECT_EQ(list->GetHoveredRow(), -1);
    // Leaving the list is reported as row -1, after the single report for row 3.
    EXPECT_EQ(recorder.hovers, (std::vector<int>{3, -1}));
}

TEST_F(ResultListTest, PaintsTheSelectedAndHoveredRowsInTheirColours)
{
    ASSERT_NE(BuildList(), nullptr) << Error();
    list->SetSelection({1}, false);
    // y 50 is in row 2, next to the selected row 1, so the two highlights can be told apart.
    list->mouseMove(Event({10.0f, 50.0f}));
    // Starts fully transparent, so the opaque black expected at y 90 has to come from the list's
    // own background.
    juce::Image image(juce::Image::ARGB, list->getWidth(), list->getHeight(), true);
    {
        // The inner scope ends the Graphics before the image's pixels are read.
        juce::Graphics g(image);
        list->Draw(g);
    }
    const int x = list->getWidth() - 3; // right of every text
    // The probes lie in the middle of rows 1, 2 and 4: bg-active-color for the selected row,
    // bg-hover-color for the hovered one and bg-color for a row that is neither.
    EXPECT_EQ(image.getPixelAt(x, 30).getARGB(), 0xff0000ffu);
    EXPECT_EQ(image.getPixelAt(x, 50).getARGB(), 0xff00ff00u);
    EXPECT_EQ(image.getPixelAt(x, 90).getARGB(), 0xff000000u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
