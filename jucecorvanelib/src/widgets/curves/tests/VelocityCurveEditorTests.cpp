// The velocity curve editor built from GUI XML over recording parameters:
// its parameter layout checks, the curve read from and written to the
// parameters, and the fading lines of played velocities.

#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kCount = 128;
// Pair t takes two ids from here, x at 129 + 2t and y right after it, so eight pairs end at id
// 144.
constexpr int kFirstPair = 129;

// Tests work in both directions: they set parameters and look at the points in pixels, or send
// mouse events to the editor and look at the values written.
class VelocityCurveEditorTest : public CurveBuildTest
{
protected:
    /** Ids 0 … 127 displays, 128 the count (12 values), then the pairs. */
    static std::string Xml(int nbIds)
    {
        std::string params;
        for (int id = 0; id < nbIds; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return R"(<velocitycurveeditor title="V" x="0" y="0" w="200" h="100" fg-color="FF0000FF">)" + params +
               "</velocitycurveeditor>";
    }
    VelocityCurveEditor* Build(int pairs = 8)
    {
        return BuildOne<VelocityCurveEditor>(Xml(kFirstPair + 2 * pairs), "V");
    }
    // Aims at the middle of one of the 12 steps, so that rounding cannot land on a neighbour:
    // index 3 becomes 3.5 / 12, about 0.29.
    void SetCountIndex(int index)
    {
        generator.params[kCount].items.assign(12, "n");
        generator.params[kCount].value = (static_cast<float>(index) + 0.5f) / 12.0f;
    }
    // y counts upwards here, against the pixels: a value of 1 is drawn at the top edge, y = 0.
    void SetPair(int t, float x, float y)
    {
        generator.params[kFirstPair + 2 * t].value = x;
        generator.params[kFirstPair + 2 * t + 1].value = y;
    }
    static std::vector<juce::Point<int>> Centres(const BasicCurveEditor& editor)
    {
        std::vector<juce::Point<int>> centres;
        for (int i = 0; i < editor.GetNbPoints(); ++i)
            centres.push_back(BasicCurveEditor::CentreOf(editor.GetPoint(i)));
        return centres;
    }
    // Returns the latest value written to the id. The -1 for "never written" lies outside the 0 to
    // 1 range, so a missing write cannot match an expected value.
    float Written(int id) const
    {
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == id)
                return it->value;
        return -1.0f;
    }
};

TEST_F(VelocityCurveEditorTest, TheParameterListSizesTheCurveOrIsRefused)
{
    VelocityCurveEditor* editor = Build(8);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMaxPoints(), 8) << "one point per pair";

    struct Case
    {
        int ids;
        std::string message;
    };
    // 129 + 15 ids leave the last pair without its y. With 100 ids even the fixed part, the 128
    // displays and the count, is incomplete, and that has a message of its own.
    for (const Case& c : std::vector<Case>{{kFirstPair + 15, "Velocity curve editor - Wrong number of curve parameters"},
                                           {100, "velocitycurveeditor: 129 parameters expected, 100 declared"}})
    {
        EXPECT_FALSE(BuildComponents(Xml(c.ids))) << c.ids;
        EXPECT_NE(BuildError().find(c.message), std::string::npos) << BuildError();
    }
}

TEST_F(VelocityCurveEditorTest, EditsWriteTheWholeCurveOnTheGridWithoutGestures)
{
    SetPair(0, 0.0f, 0.0f);
    SetPair(1, 1.0f, 1.0f);
    VelocityCurveEditor* editor = Build(8);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Centres(*editor), (std::vector<juce::Point<int>>{{0, 100}, {200, 0}})) << "read at load";
    EXPECT_TRUE(generator.values.empty()) << "loading writes nothing";

    editor->mouseDown(Mouse(*editor, 100.0f, 25.0f, kLeft));
    EXPECT_FLOAT_EQ(Written(kCount), 3.0f / 8.0f);
    // The click at x = 100 of 200 gives 0.5 × 127 = 63.5, rounded to 64. The height is 0.75 × 127
    // = 95.25, rounded to 95.
    EXPECT_FLOAT_EQ(Written(kFirstPair + 2), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(Written(kFirstPair + 3), 95.0f / 127.0f);
    EXPECT_FLOAT_EQ(Written(kFirstPair + 4), 1.0f) << "the end point moved to pair 2";
    for (const auto& write : generator.values)
        EXPECT_FALSE(write.notify) << write.paramId;
    // Checks that no edit was opened with "begin" for these writes.
    for (const std::string& edit : generator.edits)
        EXPECT_EQ(edit.find("begin"), std::string::npos) << "no gesture";

    generator.values.clear();
    // The drag ends at 120 of 200, which is 76.2 on the grid and is written as 76 / 127.
    editor->mouseDrag(Mouse(*editor, 120.0f, 50.0f, kLeft, {100.0f, 25.0f}));
    EXPECT_FLOAT_EQ(Written(kFirstPair + 2), std::round(120.0f / 200.0f * 127.0f) / 127.0f)
        << "every drag step writes";

    generator.values.clear();
    DraggablePoint& inner = editor->GetPoint(1);
    // The position is relative to the point, which is 50 pixels wide, so 25, 25 is its centre. A
    // right press there removes the point.
    inner.mouseDown(Mouse(inner, 25.0f, 25.0f, kRight));
    EXPECT_EQ(editor->GetNbPoints(), 2);
    EXPECT_FLOAT_EQ(Written(kCount), 2.0f / 8.0f) << "a removal writes";
}

TEST_F(VelocityCurveEditorTest, TheCurveFollowsItsParameters)
{
    SetCountIndex(3);
    // The pairs lie 0.125 × 200 = 25 pixels apart. The third pair would be at 50, but at load the
    // last point is put on the right edge, at 200.
    for (int t = 0; t < 8; ++t)
        SetPair(t, 0.125f * static_cast<float>(t), 0.5f);
    VelocityCurveEditor* editor = Build(8);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Centres(*editor), (std::vector<juce::Point<int>>{{0, 50}, {25, 50}, {200, 50}}))
        << "the last point at the right edge";

    struct Case
    {
        int index;
        std::vector<juce::Point<int>> centres;
    };
    // The cases run in this order on one editor and build on each other. Index 4 reads the points
    // from their pairs again, so the third returns from 200 to 50. Index 1 is too small for a
    // curve and leaves the four points alone, and index 10 is cut to the eight available pairs.
    const std::vector<Case> cases{
        {3, {{0, 50}, {25, 50}, {200, 50}}},
        {4, {{0, 50}, {25, 50}, {50, 50}, {75, 50}}},
        {1, {{0, 50}, {25, 50}, {50, 50}, {75, 50}}},
        {10, {{0, 50}, {25, 50}, {50, 50}, {75, 50}, {100, 50}, {125, 50}, {150, 50}, {175, 50}}},
    };
    for (const Case& c : cases)
    {
        SetCountIndex(c.index);
        editor->UpdateViewFromModel(kCount);
        EXPECT_EQ(Centres(*editor), c.centres) << "count index " << c.index;
    }

    SetCountIndex(4);
    editor->UpdateViewFromModel(kCount);
    // Only the id of x is reported, yet the new height is taken over too: 0.75 gives y = 25. The x
    // of 0.3, pixel 60, is not used for the last point.
    SetPair(3, 0.3f, 0.75f);
    editor->UpdateViewFromModel(kFirstPair + 6);
    EXPECT_EQ(Centres(*editor)[3], juce::Point<int>(200, 25)) << "the last point keeps to the right edge";
    SetPair(0, 0.3f, 0.25f);
    editor->UpdateViewFromModel(kFirstPair + 1);
    EXPECT_EQ(Centres(*editor)[0], juce::Point<int>(0, 75)) << "and the first to the left";
    // Pair 6 has a parameter but no point, because the curve has four points at this moment.
    SetPair(6, 0.3f, 0.2f);
    editor->UpdateViewFromModel(kFirstPair + 12);
    EXPECT_EQ(editor->GetNbPoints(), 4) << "a pair without a point is ignored";
}

TEST_F(VelocityCurveEditorTest, APlayedVelocityDrawsALineThatFadesOverTwentyTicks)
{
    // A flat curve at full height puts the same fill under the probe and its neighbours, so that a
    // difference in colour can only come from the line.
    SetPair(0, 0.0f, 1.0f);
    SetPair(1, 1.0f, 1.0f);
    VelocityCurveEditor* editor = Build(8);
    ASSERT_NE(editor, nullptr);
    // Each call paints into a new, cleared image, so nothing of an earlier line remains in it.
    auto paint = [editor] {
        juce::Image image(juce::Image::ARGB, 200, 100, true);
        juce::Graphics g(image);
        editor->Draw(g);
        return image;
    };
    // The usable width leaves half a point on each side: x = 150 × 0.5 + 25.
    constexpr int kX = 100;
    constexpr int kProbeY = 50;

    // Zero and negative values do not count as a played velocity and must not start the fade.
    for (const float ignored : {0.0f, -0.5f})
    {
        generator.params[7].value = ignored;
        editor->UpdateViewFromModel(7);
        EXPECT_FALSE(editor->IsFading()) << ignored;
    }
    generator.params[7].value = 0.5f;
    editor->UpdateViewFromModel(7);
    EXPECT_TRUE(editor->IsFading());
    juce::Image lit = paint();
    EXPECT_EQ(lit.getPixelAt(kX, kProbeY), juce::Colour::fromRGB(211, 211, 211)) << "opaque, 1 px";
    const juce::Colour fill = lit.getPixelAt(kX + 1, kProbeY);
    EXPECT_NE(fill, lit.getPixelAt(kX, kProbeY)) << "the curve's fill beside the line";
    EXPECT_EQ(lit.getPixelAt(kX - 1, kProbeY), fill);

    // Half of the twenty ticks leaves the line partly transparent, so its green lies between that
    // of the fill and the full 211.
    for (int tick = 0; tick < 10; ++tick)
        editor->timerCallback();
    const juce::Colour half = paint().getPixelAt(kX, kProbeY);
    EXPECT_GT(half.getGreen(), fill.getGreen()) << "half way";
    EXPECT_LT(half.getGreen(), 211);
    for (int tick = 0; tick < 10; ++tick)
        editor->timerCallback();
    EXPECT_EQ(editor->GetDisplayCounter(7), 0);
    EXPECT_FALSE(editor->IsFading()) << "all faded: the timer stops";
    EXPECT_EQ(paint().getPixelAt(kX, kProbeY), fill);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
