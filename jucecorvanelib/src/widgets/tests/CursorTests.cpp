// The cursor bar built by the UI builder over recording controllers: the
// value a pointer position picks, the bar's place for a value, the pointer
// calls recorded through an installed pointer control, the hover-only
// selector and the declaration errors.

#include "jucecorvanelib/src/widgets/Cursor.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The markup and the expected edits below spell this id out as 7, so they must change together
// with it.
constexpr int kId = 7;

// Stands in for the real pointer handling while it lives: it installs itself on construction and
// clears the installation on destruction, so that no pointer to a dead recorder stays behind. Two
// at once would replace each other.
class RecordedPointer : public PointerControl
{
public:
    RecordedPointer() { PointerControl::Install(this); }
    ~RecordedPointer() override { PointerControl::Install(nullptr); }
    void SetUnboundedMovement(const juce::MouseEvent&, bool unbounded) override
    {
        calls.push_back(unbounded ? "unbounded on" : "unbounded off");
    }
    void RestorePosition(DeclarativeUI::SmartComponent&, const juce::MouseEvent&, juce::Point<int> at) override
    {
        calls.push_back("restore " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    std::vector<std::string> calls;
};

// Each build stores its widget in cursor, and Drag and Set act on the latest one. Drag plays the
// user and leads to recorded edits; Set plays the model, changing the parameter and then telling
// the view.
class CursorTest : public UtilityBuildTest
{
protected:
    Cursor* Build(const std::string& attributes, int values, const std::string& children = {})
    {
        // The number of items sets the steps and is filled in before the widget is built. Five
        // items give four intervals, so the values lie 0.25 apart.
        generator.params[kId].items = std::vector<std::string>(static_cast<std::size_t>(values), "v");
        cursor = BuildOne<Cursor>(R"(<cursor title="C" param="7" )" + attributes + ">" + children + "</cursor>", "C");
        return cursor;
    }
    Cursor* Horizontal(const std::string& extra = {}, int values = 5, const std::string& children = {})
    {
        // The margins leave a travel of 180 pixels, from x = 10 to x = 190; the expected positions
        // below follow from this.
        return Build(R"(x="0" y="0" w="200" h="20" horizontal="1" margin-left="10" margin-right="10" )" + extra,
                     values, children);
    }
    // No press comes first: the value is taken from where the pointer is, not from how far it has
    // moved.
    void Drag(float x, float y) { cursor->mouseDrag(MouseAt(*cursor, x, y)); }
    void Set(float value)
    {
        generator.params[kId].value = value;
        cursor->UpdateViewFromModel(kId);
    }

    Cursor* cursor = nullptr;
    RecordedPointer pointer;
};

TEST_F(CursorTest, AHorizontalDragPicksTheNearestStepBetweenTheMargins)
{
    ASSERT_NE(Horizontal(), nullptr);
    struct Case
    {
        float x;
        float expected;
    };
    // 55 gives (55 - 10) / 180 = 0.25 exactly. 0 and 300 lie outside the travel and clamp to its
    // ends. 120 gives 0.61, or 2.44 of four steps, which rounds to step 2, value 0.5. Each case
    // differs from the one before it, because an unchanged value writes nothing.
    for (const Case& c : {Case{55.0f, 0.25f}, Case{0.0f, 0.0f}, Case{300.0f, 1.0f}, Case{120.0f, 0.5f}})
    {
        SCOPED_TRACE(c.x);
        generator.edits.clear();
        Drag(c.x, 10.0f);
        // One change is three entries: begin, the write, end.
        ASSERT_EQ(generator.edits.size(), 3u);
        EXPECT_EQ(generator.edits[0], "begin 7");
        EXPECT_EQ(generator.edits[2], "end 7");
        ASSERT_FALSE(generator.values.empty());
        EXPECT_EQ(generator.values.back().value, c.expected);
        EXPECT_TRUE(generator.values.back().notify);
    }
    Drag(300.0f, 10.0f);
    generator.edits.clear();
    // 290 is also beyond the travel, so it clamps to the 1.0 already set.
    Drag(290.0f, 10.0f);
    EXPECT_TRUE(generator.edits.empty()) << "the same value is not written again";
}

TEST_F(CursorTest, AVerticalDragCountsFromTheBottom)
{
    // The travel is the 100 pixels from y = 10 down to y = 110, and eleven values lie 0.1 apart.
    // At y = 60 the value is (110 - 60) / 100 = 0.5.
    ASSERT_NE(Build(R"(x="0" y="0" w="20" h="110" margin-top="10")", 11), nullptr);
    Drag(5.0f, 10.0f);
    EXPECT_EQ(generator.values.back().value, 1.0f);
    Drag(5.0f, 110.0f);
    EXPECT_EQ(generator.values.back().value, 0.0f);
    Drag(5.0f, 60.0f);
    EXPECT_EQ(generator.values.back().value, 0.5f);
    Set(0.5f);
    // The bar is 5 thick and centred on y = 60, so its top is at 57.5.
    EXPECT_EQ(cursor->GetCursorRectangle(), juce::Rectangle<float>(0.0f, 57.5f, 20.0f, 5.0f)) << "where the pointer was";
}

TEST_F(CursorTest, TheBarSitsOnTheValueAndClampingKeepsItInside)
{
    ASSERT_NE(Horizontal(R"(upper-overlay-color="80FF0000")"), nullptr);
    Set(1.0f);
    // The bar is centred on the end of the travel, 190, so half of it reaches into the margin.
    EXPECT_EQ(cursor->GetCursorRectangle(), juce::Rectangle<float>(187.5f, 0.0f, 5.0f, 20.0f));
    Set(0.25f);
    // The upper overlay runs from the bar's centre at 55 to the end of the travel at 190, a width
    // of 135.
    EXPECT_EQ(cursor->GetOverlayRectangle(), juce::Rectangle<float>(55.0f, 0.0f, 135.0f, 20.0f));

    ASSERT_NE(Horizontal(R"(selector-clamp-to-edges="1")", 5,
                         R"(<component title="C_CursorSelector" x="0" y="0" w="20" h="20"/>)"),
              nullptr);
    Set(1.0f);
    // With clamping the bar ends at 190 instead of being centred there, and the selector's right
    // edge stops at the same place.
    EXPECT_EQ(cursor->GetCursorRectangle(), juce::Rectangle<float>(185.0f, 0.0f, 5.0f, 20.0f));
    EXPECT_EQ(cursor->GetSelector()->getRight(), 190);
}

TEST_F(CursorTest, PressAndReleaseHideThePointerAndPutItBackOnTheBar)
{
    ASSERT_NE(Horizontal(), nullptr);
    root.setTopLeftPosition(0, 0);
    Set(0.25f);
    cursor->mouseDown(MouseAt(*cursor, 55.0f, 10.0f));
    // The release is at x = 70 but the pointer returns to the bar at 10 + 0.25 * 180 = 55. Across
    // the drag it keeps its own place, 12.4 rounded to 12.
    cursor->mouseUp(MouseAt(*cursor, 70.0f, 12.4f));
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"unbounded on", "restore 55,12"}));

    ASSERT_NE(Build(R"(x="0" y="0" w="20" h="110" margin-top="10")", 11), nullptr);
    pointer.calls.clear();
    Set(0.5f);
    // Vertically the roles swap: x = 7.6 rounds to 8, and y is the bar's 60, not the 90 of the
    // release.
    cursor->mouseUp(MouseAt(*cursor, 7.6f, 90.0f));
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"restore 8,60"}));
}

TEST_F(CursorTest, AHoverOnlySelectorHidesOnlyWhenThePointerLeavesBarAndSelector)
{
    ASSERT_NE(Horizontal(R"(selector-hover-only="1")", 5,
                         R"(<component title="C_CursorSelector" x="0" y="0" w="20" h="20"/>)"),
              nullptr);
    SmartComponent* selector = cursor->GetSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_FALSE(selector->isVisible());
    // Puts the bar's centre at 10 + 0.5 * 180 = 100.
    Set(0.5f);
    cursor->mouseEnter(MouseAt(*cursor, 100.0f, 10.0f));
    EXPECT_TRUE(selector->isVisible());
    // x = 95 is off the bar, which spans 97.5 to 102.5, but still over the 20 pixel wide selector,
    // so an exit event there must not hide it. 150 is clear of both.
    cursor->mouseExit(MouseAt(*cursor, 95.0f, 10.0f));
    EXPECT_TRUE(selector->isVisible()) << "still over the selector";
    cursor->mouseExit(MouseAt(*cursor, 150.0f, 10.0f));
    EXPECT_FALSE(selector->isVisible());
}

TEST_F(CursorTest, MarginsAcrossTheDragAndSingleValueParameters)
{
    EXPECT_EQ(BuildFailure(R"(<cursor title="C" param="7" x="0" y="0" w="200" h="20" horizontal="1" margin-top="5"/>)"),
              "C: you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal");
    EXPECT_EQ(BuildFailure(R"(<cursor title="C" param="7" x="0" y="0" w="20" h="200" margin-left="5"/>)"),
              "C: you cannot use margin-left or margin-right attr if cursor drag direction is vertical");
    // A single value leaves no interval to divide the travel into, so a drag must write nothing.
    ASSERT_NE(Horizontal({}, 1), nullptr);
    Drag(190.0f, 10.0f);
    EXPECT_TRUE(generator.edits.empty());
    EXPECT_TRUE(generator.values.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
