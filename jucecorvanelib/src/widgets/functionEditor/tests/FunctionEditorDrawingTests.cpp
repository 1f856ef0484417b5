// The function editor's 2-D layer painted into images, and the frame it
// hands to the OpenGL renderer: vertices and the tracer's uniforms.
#include "jucecorvanelib/src/widgets/functionEditor/tests/FunctionEditorTestSupport.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Paints single layers into a transparent image of 400 by 200, so that the alpha of a pixel tells
// how strongly the editor drew there.
class FunctionEditorDrawingTest : public FunctionEditorTest
{
protected:
    // The grid colour is opaque white, so the alpha read back is the strength of the line itself.
    // A failed ASSERT here ends this helper, not the calling test.
    void Make(const std::string& attributes = {})
    {
        DeclareRoles();
        ASSERT_TRUE(BuildEditor("grid-color=\"ffffffff\" " + attributes)) << Error();
    }
    /** Only the editor's own layer: grid (Draw) or markers (DrawBorder). */
    juce::Image Paint(bool border)
    {
        juce::Image image(juce::Image::ARGB, 400, 200, true);
        juce::Graphics g(image);
        if (border)
            editor->DrawBorder(g);
        else
            editor->Draw(g);
        return image;
    }
};

TEST_F(FunctionEditorDrawingTest, GridLinesTakeTheirStrengthFromTheirPosition)
{
    Make();
    struct Case
    {
        float gridValue; // over the 15 default column choices
        int x;
        int alpha;
    };
    const Case cases[] = {
        {12.5f / 15.0f, 110, 255}, // 16 columns: line 4
        {12.5f / 15.0f, 65, 89},   // line 2: 35 %
        {12.5f / 15.0f, 380, 255}, // line 16
        {14.5f / 15.0f, 65, 172},  // 32 columns: line 4 at 67.5 %
        {14.5f / 15.0f, 110, 255}, // line 8
        {14.5f / 15.0f, 155, 172}, // line 12
    };
    for (const auto& c : cases)
    {
        SetValue(Role::kHorizontalGrid, c.gridValue);
        const auto image = Paint(false);
        EXPECT_NEAR(image.getPixelAt(c.x, 100).getAlpha(), c.alpha, 2) << "grid " << editor->GetGridX() << " x " << c.x;
    }
    // Height 100 is the middle of the surface, and x 205 lies between two column lines, so only a
    // horizontal line can colour this pixel.
    EXPECT_EQ(Paint(false).getPixelAt(205, 100).getAlpha(), 0); // one row: no interior line
    // A bipolar function shows its centre line at full strength even with one row.
    SetValue(Role::kBipolar, 1.0f);
    EXPECT_EQ(Paint(false).getPixelAt(205, 100).getAlpha(), 255);
    // The value 1.5 / 24 is the middle of the second choice, away from the rounding at the borders
    // between choices.
    SetValue(Role::kVerticalGrid, 1.5f / 24.0f); // two rows: the middle line at 35 %
    SetValue(Role::kBipolar, 0.0f);
    EXPECT_NEAR(Paint(false).getPixelAt(205, 100).getAlpha(), 89, 2);
}

TEST_F(FunctionEditorDrawingTest, EnvelopeModesDrawTheirMarkers)
{
    Make("pin-color=\"ff0000ff\" loop-color=\"ff00ff00\"");
    Load({0.1f, 0.2f, 0.5f, 0.5f, 0.6f, 0.5f, 0.9f, 0.2f, 0.5f});
    editor->UpdateAfterChildrenLoading();
    editor->UpdateChildrenBounds();
    // The sustain index is also the loop end in mode 2, so it is set first and the loop start of 0
    // stays below it.
    editor->SetSustainIndex(2);
    editor->SetLoopStartIndex(0);
    EXPECT_EQ(Paint(true).getPixelAt(200, 100).getAlpha(), 0); // mode 0: nothing

    editor->SetFunctionMode(1);
    const auto& pin = editor->GetPin(1);
    const int x = juce::roundToInt(static_cast<float>(pin.getX()) + 20.0f - 1.0f);
    const auto sustain = Paint(true);
    EXPECT_EQ(sustain.getPixelAt(x, 100).getBlue(), 255);
    EXPECT_GT(sustain.getPixelAt(x, 100).getAlpha(), 100);

    editor->SetFunctionMode(2);
    const auto loop = Paint(true);
    // Halfway between the left edge of the start pin and the right edge of the end pin, which are
    // the ends DrawLoop fills between.
    const int inside = (editor->GetPin(0).getX() + editor->GetPin(1).getRight()) / 2;
    EXPECT_EQ(loop.getPixelAt(inside, 100).getGreen(), 255);
    // Zero red tells the green from the attribute apart from the default loop colour, which is
    // red.
    EXPECT_EQ(loop.getPixelAt(inside, 100).getRed(), 0);
}

TEST_F(FunctionEditorDrawingTest, FrameCarriesTheTracerUniforms)
{
    Make("curve-color=\"ff102030\" feedback-type=\"point\"");
    Load({0.25f, 0.5f, 0.5f, 0.75f, 0.8f, 0.5f});
    RecordedUniforms u;
    editor->SetTracerUniforms(u, editor->GetPublishedFrame(), 0.0f);
    // With no feedback position set yet, the tracer is switched off and the frame carries no dot.
    EXPECT_EQ(u.ints["curve_feedback"], 0);
    EXPECT_EQ(u.ints["fill_feedback"], 0);
    EXPECT_EQ(u.ints["feedback_type"], 0);
    EXPECT_EQ(u.ints["looped"], 1);
    EXPECT_FLOAT_EQ(u.floats["feedback_width"], 40.0f);
    EXPECT_FLOAT_EQ(u.floats["thickness"], 2.4f);
    EXPECT_NEAR(u.colours["color"][2], 0x30 / 255.0f, 1e-6f);
    EXPECT_TRUE(editor->GetPublishedFrame().dots.empty());

    // On the wrap segment from 290 to 470 (the first point one period on): 425 wraps to 65.
    generator.params[IdOf(Role::kFeedbackPhase)].value = 0.75f;
    // The value 2.5 / 33 is the middle of the third step, index 2. The frame is fetched anew
    // afterwards, because the earlier uniforms describe the state without feedback.
    SetValue(Role::kFeedbackNextSegmentIndex, 2.5f / 33.0f);
    const auto frame = editor->GetPublishedFrame();
    editor->SetTracerUniforms(u, frame, 0.0f);
    EXPECT_EQ(u.ints["curve_feedback"], 1);
    EXPECT_FLOAT_EQ(u.floats["feedback_x0"], 65.0f);
    ASSERT_EQ(frame.dots.size(), 1u);
    EXPECT_FLOAT_EQ(frame.dotRadius, 17.5f);
}

TEST_F(FunctionEditorDrawingTest, VerticesAreRebuiltOnlyAfterAChange)
{
    Make();
    Load({0.25f, 0.5f, 0.5f, 0.75f, 0.8f, 0.5f});
    const auto vertices = editor->GetPublishedVertices();
    const int pairs = editor->GetPublishedFrame().vertexCount;
    ASSERT_GT(pairs, 1);
    // Each of the vertexCount pairs takes two floats, and 128 further floats follow that have to
    // be zero.
    ASSERT_EQ(vertices.size(), static_cast<std::size_t>(2 * pairs + 128));
    for (std::size_t i = static_cast<std::size_t>(2 * pairs); i < vertices.size(); ++i)
        ASSERT_EQ(vertices[i], 0.0f);
    // The counter is compared before and after: a moved feedback phase reuses the vertices, while
    // a flip of the curve rebuilds them exactly once.
    const int builds = editor->GetVertexBuildCount();
    SetValue(Role::kFeedbackPhase, 0.3f);
    editor->PublishFrame();
    EXPECT_EQ(editor->GetVertexBuildCount(), builds);
    editor->MirrorVertical();
    EXPECT_EQ(editor->GetVertexBuildCount(), builds + 1);

    // The shader clock starts at the first frame.
    EXPECT_FLOAT_EQ(editor->AdvanceTime(5000000000LL), 0.0f);
    // The clock takes nanoseconds and returns seconds since the first call: 2,000,000 ns later is
    // 0.002 s.
    EXPECT_NEAR(editor->AdvanceTime(5002000000LL), 0.002f, 1e-6f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
