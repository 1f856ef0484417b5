// The free curve editor built from GUI XML: its points' constraints, adding
// and removing points with the mouse, the gapped line and resizing.

#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Each build clears the root first, so an editor pointer from an earlier Build() must not be used
// once the next call has been made. Build() gives null when the XML fails, which is why the tests
// assert the pointer before using it.
class BasicCurveEditorTest : public CurveBuildTest
{
protected:
    // The attributes go inside the tag, after the 100 × 100 size. At that size the centres the
    // tests name are plain pixels, with y growing downwards.
    BasicCurveEditor* Build(const std::string& attributes = {})
    {
        return BuildOne<BasicCurveEditor>(
            R"(<basiccurveeditor title="C" x="0" y="0" w="100" h="100" )" + attributes + "/>", "C");
    }
    // Every call also checks that a point's stored index equals its place in the list, so
    // comparing centres after an insertion or a removal covers the renumbering too.
    static std::vector<juce::Point<int>> Centres(const BasicCurveEditor& editor)
    {
        std::vector<juce::Point<int>> centres;
        for (int i = 0; i < editor.GetNbPoints(); ++i)
        {
            EXPECT_EQ(editor.GetPoint(i).GetIndex(), i) << "indexes follow the order";
            centres.push_back(BasicCurveEditor::CentreOf(editor.GetPoint(i)));
        }
        return centres;
    }
    /** Two points centred at (10, 50) and (90, 50). */
    static void PlaceEnds(BasicCurveEditor& editor)
    {
        editor.ConstrainPoint(1, 90, 50);
        editor.ConstrainPoint(0, 10, 50);
        // The paths are rebuilt once, after both points have moved.
        editor.UpdatePaths();
    }
};

TEST_F(BasicCurveEditorTest, FixedEndsSitInTheCornersAndPointsNeverPassTheirNeighbours)
{
    BasicCurveEditor* editor = Build(R"(firstxaxisfixed="1" lastxaxisfixed="1")");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetPointSize(), BasicCurveEditor::kDefaultPointSize);
    EXPECT_EQ(Centres(*editor), (std::vector<juce::Point<int>>{{0, 1}, {100, 0}}));
    // A pinned end ignores the x it is given and takes the y: (30, 40) becomes (0, 40). For the
    // other end, y = 140 is also cut to the editor's height, giving (100, 100).
    editor->ConstrainPoint(0, 30, 40);
    editor->ConstrainPoint(1, 30, 140);
    EXPECT_EQ(Centres(*editor), (std::vector<juce::Point<int>>{{0, 40}, {100, 100}})) << "pinned x, y in the editor";

    BasicCurveEditor* free = Build();
    ASSERT_NE(free, nullptr);
    PlaceEnds(*free);
    // The press creates the point at index 1, and the drag that follows moves it. The target (95,
    // 130) lies past the right neighbour at 90 and below the 100-pixel editor, so the point ends
    // at (90, 100).
    free->mouseDown(Mouse(*free, 40.0f, 30.0f, kLeft));
    free->mouseDrag(Mouse(*free, 95.0f, 130.0f, kLeft, {40.0f, 30.0f}));
    EXPECT_EQ(Centres(*free), (std::vector<juce::Point<int>>{{10, 50}, {90, 100}, {90, 50}}))
        << "stops at the next centre and the bottom edge";
    free->mouseUp(Mouse(*free, 95.0f, 130.0f, kLeft));
    free->mouseDrag(Mouse(*free, 20.0f, 20.0f, kLeft, {95.0f, 130.0f}));
    EXPECT_EQ(Centres(*free)[1], juce::Point<int>(90, 100)) << "a drag after the release moves nothing";
}

TEST_F(BasicCurveEditorTest, ClicksInsertPointsInOrderUpToTheLimitAndRightPressesRemoveInnerOnes)
{
    BasicCurveEditor* editor = Build();
    ASSERT_NE(editor, nullptr);
    PlaceEnds(*editor);
    // Kept across the insertion to show that the same point object lives on and only its index
    // changes, from 1 to 2.
    DraggablePoint* formerSecond = &editor->GetPoint(1);
    editor->mouseDown(Mouse(*editor, 40.0f, 20.0f, kLeft));
    editor->mouseUp(Mouse(*editor, 40.0f, 20.0f, kLeft));
    EXPECT_EQ(Centres(*editor), (std::vector<juce::Point<int>>{{10, 50}, {40, 20}, {90, 50}}));
    EXPECT_EQ(formerSecond->GetIndex(), 2);
    // Two points existed when this one was made, hence "C2" although its index is 1. Names
    // therefore say nothing about the order.
    EXPECT_EQ(editor->GetPoint(1).getName(), "C2") << "named after the count when created";

    editor->mouseDown(Mouse(*editor, 60.0f, 20.0f, kRight));
    EXPECT_EQ(editor->GetNbPoints(), 3) << "a right click on the editor adds nothing";

    for (const int end : {0, 2})
    {
        // The press goes to the point itself, in its own coordinates; (25, 25) is its middle at
        // the default size.
        DraggablePoint& point = editor->GetPoint(end);
        point.mouseDown(Mouse(point, 25.0f, 25.0f, kRight));
        EXPECT_EQ(editor->GetNbPoints(), 3) << "end " << end;
    }
    DraggablePoint& inner = editor->GetPoint(1);
    // This press takes the point out of the editor, so the reference is not used again.
    inner.mouseDown(Mouse(inner, 25.0f, 25.0f, kRight));
    EXPECT_EQ(Centres(*editor), (std::vector<juce::Point<int>>{{10, 50}, {90, 50}}));

    // The calls go straight to the editor, so points already stacked at (50, 50) do not catch the
    // clicks. Starting from two points, 30 clicks succeed and the last ten are refused.
    for (int i = 0; i < 40; ++i)
    {
        editor->mouseDown(Mouse(*editor, 50.0f, 50.0f, kLeft));
        editor->mouseUp(Mouse(*editor, 50.0f, 50.0f, kLeft));
    }
    EXPECT_EQ(editor->GetNbPoints(), BasicCurveEditor::kMaxPoints) << "the 33rd point is refused";
}

TEST_F(BasicCurveEditorTest, GapsShortenEachSegmentAndLeaveTheFillWhole)
{
    BasicCurveEditor* editor = Build(R"(gap-size="5")");
    ASSERT_NE(editor, nullptr);
    editor->ConstrainPoint(1, 40, 50);
    editor->ConstrainPoint(0, 10, 50);
    editor->UpdatePaths();
    // The segment runs from x = 10 to 40. Five pixels are cut at both ends, leaving 15 to 35, a
    // width of 20. The fill ignores the gap and reaches the side and bottom edges.
    EXPECT_EQ(editor->GetCurvePath().getBounds(), juce::Rectangle<float>(15.0f, 50.0f, 20.0f, 0.0f));
    EXPECT_EQ(editor->GetFillPath().getBounds(), juce::Rectangle<float>(0.0f, 50.0f, 100.0f, 50.0f));

    BasicCurveEditor* plain = Build();
    ASSERT_NE(plain, nullptr);
    plain->ConstrainPoint(1, 40, 50);
    plain->ConstrainPoint(0, 10, 50);
    plain->UpdatePaths();
    EXPECT_EQ(plain->GetCurvePath().getBounds(), juce::Rectangle<float>(10.0f, 50.0f, 30.0f, 0.0f));
}

TEST_F(BasicCurveEditorTest, ResizingScalesThePointsToAnEvenSizeAndKeepsTheirPlaces)
{
    struct Case
    {
        int height;
        int size;
        juce::Point<int> second;
    };
    // Doubling the height doubles the point size from 50 to 100. A factor of 1.5 gives 75, which
    // is raised to the even 76, while the centre still lands exactly on y = 75.
    for (const Case& c : std::vector<Case>{{200, 100, {90, 100}}, {150, 76, {90, 75}}})
    {
        // A new editor for each case, so that the second resize does not start from an already
        // scaled one.
        BasicCurveEditor* editor = Build();
        ASSERT_NE(editor, nullptr);
        PlaceEnds(*editor);
        editor->setSize(100, c.height);
        EXPECT_EQ(editor->GetPoint(0).getWidth(), c.size) << c.height;
        EXPECT_EQ(editor->GetPoint(1).getHeight(), c.size) << c.height;
        EXPECT_EQ(Centres(*editor)[1], c.second) << c.height;
    }
}

TEST_F(BasicCurveEditorTest, TheCurveIsPaintedWithAFillFadingDownwards)
{
    BasicCurveEditor* editor = Build(R"(fg-color="FFFF0000")");
    ASSERT_NE(editor, nullptr);
    editor->ConstrainPoint(1, 100, 20);
    editor->ConstrainPoint(0, 0, 20);
    editor->UpdatePaths();
    // The image starts fully transparent, so any alpha read below comes from the editor's own
    // drawing.
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    juce::Graphics g(image);
    editor->Draw(g);
    EXPECT_GT(image.getPixelAt(50, 20).getAlpha(), 200) << "the line";
    const int high = image.getPixelAt(50, 30).getAlpha();
    const int low = image.getPixelAt(50, 90).getAlpha();
    EXPECT_GT(high, low) << "the fill fades";
    EXPECT_EQ(image.getPixelAt(50, 5).getAlpha(), 0) << "nothing above the glow";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
