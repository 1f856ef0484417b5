// The curve editor built from GUI snippets over a 21-point curve: the shape
// tools and their preview, freehand drawing, the bounded undo and redo
// histories, and drawing while disabled.
#include "jucecorvanelib/src/widgets/editors/CurveEditor.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::HasSubstr;

constexpr int kCurveId = 1;
// An odd count gives the curve an exact middle point: x = -1, 0 and 1 fall on the indices 0, 10
// and 20, which the tests use throughout.
constexpr int kPoints = 21;
// Must match the w and h in the markup below, because Pixel converts with them.
constexpr float kW = 200.0f;
constexpr float kH = 100.0f;

// Packs the floats as the parameter data holds them, four bytes each in the machine's own order.
// Floats is the reverse.
std::vector<std::uint8_t> Bytes(const std::vector<float>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::vector<float> Floats(const std::vector<std::uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

class CurveEditorTest : public EditorBuilderTest
{
protected:
    void SetUp() override
    {
        EditorBuilderTest::SetUp();
        // The parameter has to exist before the GUI is built, since the markup refers to it by its
        // name. It starts as a flat curve at 0.25, a value the tests recognise as "not written".
        FakeParam& curve = AddParam(kCurveId, "Shape");
        curve.data = true;
        curve.dataSize = kPoints * 4;
        curve.bytes = Bytes(std::vector<float>(kPoints, 0.25f));
        generator.notifyBack = true;
    }
    // Without the curve the element gets no parameter children at all, which is how the test for
    // the failing build uses it.
    bool BuildEditor(bool withCurve = true)
    {
        const std::string params = withCurve ? ParamChildren({{"Curve", "Shape"}}) : std::string();
        return BuildGui("<curve-editor title=\"E\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" color=\"FFFF0000\" "
                        "glow-size=\"0.5\">" +
                        params + "</curve-editor>");
    }
    CurveEditor& E() { return *Find<CurveEditor>("E"); }
    // Reads the parameter and not the editor, so a test sees only what was really committed.
    std::vector<float> Stored() const { return Floats(generator.params.at(kCurveId).bytes); }
    // Turns curve coordinates, -1 to 1 with y upwards, into pixels with y downwards: (0, 0.5)
    // becomes (100, 25).
    static juce::Point<float> Pixel(float x, float y) { return {(x + 1.0f) / 2.0f * kW, (1.0f - y) / 2.0f * kH}; }
    /** Press at the first point, drag through the others, then release. */
    void Drag(int tool, const std::vector<juce::Point<float>>& points, bool release = true)
    {
        E().SetActive(tool);
        const auto down = Pixel(points.front().x, points.front().y);
        E().mouseDown(MouseOn(E(), down.x, down.y, down.x, down.y));
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            const auto p = Pixel(points[i].x, points[i].y);
            E().mouseDrag(MouseOn(E(), p.x, p.y, down.x, down.y));
        }
        if (release)
        {
            const auto up = Pixel(points.back().x, points.back().y);
            E().mouseUp(MouseOn(E(), up.x, up.y, down.x, down.y));
        }
    }
    // Changes the parameter behind the editor's back and then tells it so, the way a change from
    // outside arrives.
    void Automate(const std::vector<float>& values)
    {
        generator.params[kCurveId].bytes = Bytes(values);
        E().UpdateViewFromModel(kCurveId);
    }
};

TEST_F(CurveEditorTest, UndoRestoresTheCurveBeforeALineAndSkipsEqualSnapshots)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    const std::vector<float> loaded = Stored();
    E().Undo();
    EXPECT_EQ(Stored(), loaded) << "one snapshot: nothing to undo";
    ASSERT_EQ(E().GetUndoHistory().size(), 1u);

    // The line rises from -1 to 1, so index 10 gets 0 and index 20 gets 1, while index 0 keeps the
    // loaded value.
    Drag(CurveEditor::kLine, {{-1.0f, -1.0f}, {1.0f, 1.0f}});
    const std::vector<float> drawn = Stored();
    EXPECT_NEAR(drawn[20], 1.0f, 1e-5f);
    EXPECT_NEAR(drawn[10], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(drawn[0], 0.25f) << "the first index of the range is not copied";
    // Gives the same curve as the drag before, so no snapshot is added and a single undo is enough
    // to return to the loaded curve.
    Drag(CurveEditor::kLine, {{-1.0f, -1.0f}, {1.0f, 1.0f}});
    EXPECT_EQ(E().GetUndoHistory().size(), 2u) << "the same line twice is one step";

    E().Undo();
    EXPECT_EQ(Stored(), loaded);
}

TEST_F(CurveEditorTest, AutomationIsUndoableAndTheHistoriesAreBounded)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    const std::vector<float> loaded = Stored();
    Automate(std::vector<float>(kPoints, -0.5f));
    E().Undo();
    EXPECT_EQ(Stored(), loaded);

    // The last round writes 99 / 100, so finding 0.99 at the back shows that the full history
    // gives up old entries and keeps the newest.
    for (int i = 0; i < 100; ++i)
        Automate(std::vector<float>(kPoints, static_cast<float>(i) / 100.0f));
    EXPECT_EQ(E().GetUndoHistory().size(), CurveEditor::kMaxHistory);
    EXPECT_EQ(E().GetUndoHistory().back(), std::vector<float>(kPoints, 0.99f));
    // More undos than there are snapshots; the surplus calls must do no harm, and the redo history
    // has to keep to its limit too.
    for (int i = 0; i < 100; ++i)
        E().Undo();
    EXPECT_LE(E().GetRedoHistory().size(), CurveEditor::kMaxHistory);
}

TEST_F(CurveEditorTest, RedoAfterAnEditAddsADuplicateThatUndoRemoves)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Drag(CurveEditor::kSquare, {{-1.0f, 0.5f}, {1.0f, 0.5f}});
    const std::vector<float> edited = Stored();
    ASSERT_EQ(E().GetUndoHistory().size(), 2u);
    // Nothing has been undone, so there is nothing to redo. The call still adds a copy of the
    // current curve, taking the history from 2 to 3, and the following undo removes just that
    // copy.
    E().Redo();
    EXPECT_EQ(E().GetUndoHistory().size(), 3u);
    EXPECT_EQ(Stored(), edited);
    E().Undo();
    EXPECT_EQ(E().GetUndoHistory().size(), 2u);
    EXPECT_EQ(Stored(), edited) << "only the duplicate went";
}

TEST_F(CurveEditorTest, SineDrawsOnePeriodOverTheRangeAndCommitsAllButItsFirstPoint)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // The drag covers the indices 10 to 20, and its end height of 0.8 is the amplitude. Index 12
    // is a fifth of the way through the period: 0.8 * sin(0.4 pi), about 0.76.
    Drag(CurveEditor::kSine, {{0.0f, 0.0f}, {1.0f, 0.8f}}, false);
    const std::vector<float>& preview = E().GetPreview();
    EXPECT_NEAR(preview[10], 0.0f, 1e-6f);
    for (int i = 10; i <= 20; ++i)
        EXPECT_NEAR(preview[static_cast<std::size_t>(i)],
                    0.8f * std::sin(juce::MathConstants<float>::twoPi * static_cast<float>(i - 10) / 10.0f), 1e-5f)
            << i;
    EXPECT_GT(E().GetPreviewPath().getBounds().getWidth(), 0.0f) << "the preview is drawn";
    E().mouseUp(MouseOn(E(), Pixel(1.0f, 0.8f).x, Pixel(1.0f, 0.8f).y, 100, 50));
    const std::vector<float> stored = Stored();
    EXPECT_FLOAT_EQ(stored[10], 0.25f);
    EXPECT_NEAR(stored[12], 0.8f * std::sin(juce::MathConstants<float>::twoPi * 0.2f), 1e-5f);
    EXPECT_TRUE(E().GetPreviewPath().getBounds().isEmpty()) << "and gone after the release";
}

TEST_F(CurveEditorTest, NoiseStartsAtSeedZeroAndContinuesOverDrags)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    EXPECT_EQ(E().GetNoiseSeed(), 0);
    Drag(CurveEditor::kNoise, {{-1.0f, 1.0f}, {1.0f, 1.0f}}, false);
    // With the seed at 0 the noise leaves index 0 at its loaded 0.25. The second drag starts from
    // another seed, so there the same index does differ from the stored value.
    EXPECT_FLOAT_EQ(E().GetPreview()[0], 0.25f);
    EXPECT_NE(E().GetPreview()[1], 0.25f);
    const std::int32_t seed = E().GetNoiseSeed();
    EXPECT_NE(seed, 0);
    E().mouseUp(MouseOn(E(), kW, 0, 0, 0));
    Drag(CurveEditor::kNoise, {{-1.0f, 1.0f}, {-0.9f, 1.0f}}, false);
    EXPECT_NE(E().GetPreview()[0], Stored()[0]) << "the second drag goes on from the seed";
    E().mouseUp(MouseOn(E(), 0, 0, 0, 0));
}

TEST_F(CurveEditorTest, FreehandKeepsWhatItDrewAndOneIndexDragsWriteNothing)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // A shape first, so that the preview holds something freehand must not copy.
    Drag(CurveEditor::kSquare, {{-1.0f, 0.9f}, {1.0f, 0.9f}});
    Drag(CurveEditor::kFreehand, {{-1.0f, -0.5f}, {0.0f, -0.5f}, {1.0f, -0.5f}});
    // Checks all 21 points, index 0 included, unlike the shape tools, which leave out the first
    // one. A point copied from the old preview would show up as 0.9.
    for (const float value : Stored())
        EXPECT_NEAR(value, -0.5f, 1e-5f);

    const std::vector<float> before = Stored();
    // Both ends fall on index 10, one pixel apart, so the range has no length. The preview must
    // still hold finite numbers, and the tool moves on although nothing was written.
    Drag(CurveEditor::kExponential, {{0.0f, 0.0f}, {0.01f, 1.0f}});
    EXPECT_EQ(Stored(), before);
    for (const float value : E().GetPreview())
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(E().GetTool(), CurveEditor::kAfterExponential);
}

TEST_F(CurveEditorTest, ZeroToolWritesZerosAlongTheDrag)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // The height of the drag does not matter for this tool: it ends at 0.5 and still writes zeros.
    // Indices 0 to 10 are covered, and 11 is the first one left alone.
    Drag(CurveEditor::kZero, {{-1.0f, 0.0f}, {0.0f, 0.5f}});
    const std::vector<float> stored = Stored();
    EXPECT_FLOAT_EQ(stored[0], 0.0f);
    EXPECT_FLOAT_EQ(stored[10], 0.0f);
    EXPECT_FLOAT_EQ(stored[11], 0.25f);
}

TEST_F(CurveEditorTest, OffersItsToolAndHistorySlots)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    for (const char* slot : {"SetActive", "Undo", "Redo"})
        EXPECT_TRUE(E().TryRegisterSlot(slot)) << slot;
    EXPECT_FALSE(E().TryRegisterSlot("NoSuchSlot"));
}

TEST_F(CurveEditorTest, DrawsWhereThePlayPositionJustPassedInTheSecondColour)
{
    AddParam(2, "Pos");
    ASSERT_TRUE(BuildGui("<curve-editor title=\"E\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" color=\"FFFF0000\">" +
                         ParamChildren({{"Curve", "Shape"}, {"Tracking", "Pos"}}) + "</curve-editor>"))
        << Error();
    // Forward play (offset 100) from the middle point to three quarters of the curve.
    for (float position : {100.0f, 100.5f})
    {
        generator.params[2].plainValue = position;
        E().UpdateViewFromModel(2);
    }
    const juce::Rectangle<float> lit = E().GetTrackingPath().getBounds();
    EXPECT_NEAR(lit.getX(), 10.0f * kW / kPoints, 0.5f);
    EXPECT_NEAR(lit.getRight(), 15.0f * kW / kPoints, 0.5f);

    juce::Image image(juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g(image);
        E().Draw(g);
    }
    const juce::Colour second = E().GetTrailColour();
    // The curve at 0.25 lies at y = 37.5 and the centre line at 50, so y = 45 is between them. Of
    // the two columns tested, 120 is within the lit stretch and 40 is not.
    EXPECT_EQ(image.getPixelAt(120, 45), second) << "inside the lit area";
    EXPECT_NE(image.getPixelAt(40, 45), second) << "the rest of the curve is not lit";

    // A value without the offset carries no direction. The lit path then spans 20 of the 21 point
    // widths, about 190 pixels.
    generator.params[2].plainValue = 0.3f;
    E().UpdateViewFromModel(2);
    EXPECT_NEAR(E().GetTrackingPath().getBounds().getWidth(), (kPoints - 1) * kW / kPoints, 0.5f)
        << "without a direction the whole curve is lit";
}

TEST_F(CurveEditorTest, MissingCurveParameterStopsTheBuild)
{
    EXPECT_FALSE(BuildEditor(false));
    EXPECT_THAT(Error(), HasSubstr("Not curve param id for curve-small-view E"));
}

TEST_F(CurveEditorTest, DisabledEditorDrawsOnlyAFaintCurve)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // Moves the curve to y = 25, so the pixel tested at the end, y = 24, lies on the stroke but
    // above the filled area.
    Automate(std::vector<float>(kPoints, 0.5f));
    E().setEnabled(false);
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    {
        juce::Graphics g(image);
        E().Draw(g);
    }
    // Takes the highest alpha in the whole image. Stroke and area overlap at 13 each, so nothing
    // may exceed 26, and the check for more than 0 makes sure that something was drawn.
    int strongest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            strongest = std::max(strongest, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
    EXPECT_GT(strongest, 0);
    EXPECT_LE(strongest, 26) << "the stroke and the area at alpha 13, nothing glowing";
    EXPECT_NEAR(image.getPixelAt(100, 24).getAlpha(), 13, 2) << "just above the curve: the stroke alone";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
