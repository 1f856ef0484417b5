// The result list header built by the UI builder with its sort buttons,
// title menu button and label component: sort and title reports, the menu
// through a test runner, hover colours and the labels' area.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultListHeader.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::MouseAt;

/** Three columns: "Name"; "Author", "Date" or "Type" with a menu; "Rating"
    with its own label. */
class TestHeader : public ResultListHeader
{
public:
    // Sets the columns in the constructor, so they exist before the builder adds the child
    // components that are bound to them.
    TestHeader(const std::string& name, const ResultListAttributes& attributes) : ResultListHeader(name, attributes)
    {
        // Thirds of the 300 px header built below make each column 100 px wide, so the second one
        // starts at x 100.
        std::vector<ResultListColumn> columns(3);
        columns[0].SetTitles({"Name"});
        columns[1].SetTitles({"Author", "Date", "Type"});
        columns[2].SetTitles({"Rating"});
        for (auto& column : columns)
            column.widthFraction = 1.0f / 3.0f;
        SetColumns(std::move(columns));
    }
};

using Report = std::tuple<char, int, int, bool>;

// Title and sort reports go into one list, so a test can check their order across both callbacks.
// The final bool is byUser for 't' and the direction for 's'.
struct Recorder : ResultListHeader::IListener
{
    void OnColumnTitleChanged(int column, int title, bool byUser) override
    {
        reports.emplace_back('t', column, title, byUser);
    }
    void OnSortChanged(int column, int title, bool direction) override
    {
        reports.emplace_back('s', column, title, direction);
    }
    std::vector<Report> reports;
};

// Runs during static initialisation, before the first test, because the builder can create the tag
// only once it is registered. The variable exists only to trigger the call.
[[maybe_unused]] const bool kTestHeaderRegistered = [] {
    UIBuilder::GetWidgetFactory().Register(
        "test_resultlistheader", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            // The header takes its style from its own node through the list's attribute reader, so
            // kStyle must hold what that reader requires.
            return std::unique_ptr<SmartComponent>(
                std::make_unique<TestHeader>(name, ResultList::GetResultListAttribute(node, builder, name)));
        });
    return true;
}();

// Each colour has its own value, so a pixel or text colour read back in a test identifies the
// attribute it came from.
const std::string kStyle =
    "font=\"DejaVu Sans\" title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" "
    "fontsize-title=\"14\" fontsize=\"12\" scrollbar-width=\"8\" row-height=\"20\" bg-hover-color=\"ff00ff00\" "
    "bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" text-active-color=\"ffffffff\" "
    "text-color-grey=\"ff808080\" text-color=\"ffeeeeee\"";

class ResultListHeaderTest : public BuilderTest
{
protected:
    // The runner is shared by the whole process, and the one set in the menu test refers to that
    // test's locals. Leaving it in place would let a later test call into variables that are gone.
    void TearDown() override
    {
        MenuRunner::SetRunner({});
        BuilderTest::TearDown();
    }
    // Children are found by the header's title followed by a role and a column number counted from
    // 1. Column 3 gets a label component instead of a select button. The recorder joins after the
    // build, so it holds only what the test itself causes.
    TestHeader* BuildHeader()
    {
        // Ends inside the title attribute: each use below completes the name and closes the
        // element.
        const std::string button = "<button x=\"0\" y=\"0\" w=\"10\" h=\"10\" title=\"H ";
        if (!Build(Gui("<test_resultlistheader title=\"H\" x=\"0\" y=\"0\" w=\"300\" h=\"40\" " + kStyle + ">" +
                       button + "Sort Button 1\"/>" + button + "Sel Button 1\"/>" + button + "Sort Button 2\"/>" + button + "Sel Button 2\"/>" +
                       button + "Sort Button 3\"/>" +
                       "<smartcomponent title=\"H Header Component 3\" x=\"200\" y=\"0\" w=\"100\" h=\"40\"/>" +
                       "</test_resultlistheader>")))
            return nullptr;
        header = dynamic_cast<TestHeader*>(Find("H"));
        if (header != nullptr)
            header->AddListener(&recorder);
        return header;
    }
    // Gives null both for a missing child and for one that is not a button.
    Button* Child(const std::string& name) { return dynamic_cast<Button*>(Find("H " + name)); }
    // Hands the click straight to the header's handler. The assertion leaves only this helper, so
    // a test goes on after a missing component.
    void Click(SmartComponent* component)
    {
        ASSERT_NE(component, nullptr);
        header->onSmartComponentClicked(component, MouseAt(*component, {2, 2}));
    }

    TestHeader* header = nullptr;
    Recorder recorder;
};

TEST_F(ResultListHeaderTest, TheChildrenAreBoundByTheirColumnNames)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    const auto& columns = header->GetColumns();
    // The names count columns from 1 and the vector from 0: "Sort Button 1" belongs to columns[0].
    EXPECT_EQ(columns[0].sortButton, Child("Sort Button 1"));
    EXPECT_EQ(columns[2].selectButton, nullptr);
    EXPECT_EQ(columns[1].selectButton, Child("Sel Button 2"));
    EXPECT_EQ(columns[2].headerComponent, Find("H Header Component 3"));
    EXPECT_EQ(header->GetActiveColumn(), 0u);
    // A column with a label shows its sort button only while active.
    EXPECT_FALSE(Child("Sort Button 3")->isVisible());
    EXPECT_EQ(columns[1].x, 100);
}

TEST_F(ResultListHeaderTest, SortButtonsFlipTheActiveColumnAndActivateOthers)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    // Column 0 is active from the start, so this first click already flips its direction from up
    // to down, and the next flips it back. Column 1 is not active, so its click activates it with
    // direction true instead of flipping.
    Click(Child("Sort Button 1"));
    EXPECT_EQ(Child("Sort Button 1")->GetIconAttributes().text, ResultListHeader::kSortDown);
    Click(Child("Sort Button 1"));
    EXPECT_EQ(Child("Sort Button 1")->GetIconAttributes().text, ResultListHeader::kSortUp);
    Click(Child("Sort Button 2"));
    EXPECT_EQ(header->GetActiveColumn(), 1u);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{'s', 0, 0, false}, {'s', 0, 0, true}, {'s', 1, 0, true}}));
}

TEST_F(ResultListHeaderTest, ALabelOfAnotherColumnReportsTitleZeroThenTheSort)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    SmartComponent* label = Find("H Header Component 3");
    Click(label);
    EXPECT_EQ(header->GetActiveColumn(), 2u);
    EXPECT_TRUE(Child("Sort Button 3")->isVisible());
    // The column is active by now, so the second click reports no title and only flips the
    // direction to false.
    Click(label);
    EXPECT_EQ(recorder.reports,
              (std::vector<Report>{{'t', 2, 0, true}, {'s', 2, 0, true}, {'s', 2, 0, false}}));

    // Hover shows the header's text colour; leaving gives grey back to a column that is not active.
    header->SetActiveColumn(0);
    EXPECT_EQ(label->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff808080u));
    header->onSmartComponentMouseEnter(label, MouseAt(*label, {2, 2}));
    EXPECT_EQ(label->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xffeeeeeeu));
    header->onSmartComponentMouseExit(label, MouseAt(*label, {2, 2}));
    EXPECT_EQ(label->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff808080u));
}

TEST_F(ResultListHeaderTest, TheTitleMenuRetitlesTheColumn)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    int shown = 0;
    // Captured by reference, so changing it later changes what the same runner answers. Menu
    // results count from 1: 2 picks title index 1, "Date", while 0 means the menu was dismissed.
    int choice = 2;
    std::vector<bool> ticks;
    // Takes the place of the real popup and answers before it returns, so the test can check the
    // outcome right after the click.
    MenuRunner::SetRunner([&](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
        ++shown;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            ticks.push_back(it.getItem().isTicked);
        done(choice);
    });
    Click(Child("Sel Button 1")); // one title: no menu
    EXPECT_EQ(shown, 0);
    Click(Child("Sel Button 2"));
    EXPECT_EQ(shown, 1);
    // The tick marks the current title, "Author", as it was when the menu opened.
    EXPECT_EQ(ticks, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(header->GetColumns()[1].title, "Date");
    EXPECT_EQ(header->GetColumns()[1].titleIndex, 1);
    EXPECT_EQ(header->GetActiveColumn(), 1u);
    // Choosing a title also activates the column and sorts by the new title; the title report has
    // to come first.
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{'t', 1, 1, true}, {'s', 1, 1, true}}));

    // Dismissed: nothing changes.
    choice = 0;
    Click(Child("Sel Button 2"));
    EXPECT_EQ(header->GetColumns()[1].title, "Date");
    EXPECT_EQ(recorder.reports.size(), 2u);
}

TEST_F(ResultListHeaderTest, TheLabelsFillTheHeightWithoutATitle)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    EXPECT_EQ(header->GetLabelsTop(), 0);
    header->SetTitleText("42 presets");
    // With a title the labels start at 20, half of the 40 px height.
    EXPECT_EQ(header->GetLabelsTop(), 20);
    // One row higher than the header: the pixel probed at y 40 lies just below its 40 px, where
    // the bar is expected in bar-color.
    juce::Image image(juce::Image::ARGB, 300, 41, true);
    juce::Graphics g(image);
    header->Draw(g); // draws the title, the labels, separators and bars without a display
    EXPECT_EQ(image.getPixelAt(10, 40).getARGB(), 0xff000003u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
