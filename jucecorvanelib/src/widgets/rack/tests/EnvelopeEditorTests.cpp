// The envelope editor and the envelope mixer built from GUI files: hit
// tests, drags with fine-tune and their gestures, the alternative release,
// the corner weights, the highlighted segment and the declaration errors.

#include "jucecorvanelib/src/widgets/rack/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/rack/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/rack/tests/RackTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SlotFunctionCall;
using DeclarativeUI::Test::ValueWrite;

// The ids run upward from first without gaps, so ParamsOf(4, 7) declares 7, 8, 9 and 10. A count
// of 0 gives an empty string.
std::string ParamsOf(int count, int first = 1)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<multiple_params param=\"" + std::to_string(first + i) + "\"/>";
    return text;
}

// The fixture holds one fixed envelope in the generator's parameters. SetUp has to fill them
// before an editor is built, since the pixel positions the tests press on are worked out from
// these values.
class EnvelopeEditorTest : public RackBuildTest
{
protected:
    void SetUp() override
    {
        RackBuildTest::SetUp();
        // P0 (0, 0), P1 (0.2, 1), P2 (0.5, 0.5), P3 (0.7, 0.4), P5 (1.4, 0);
        // the alternative release 0.8.
        const float values[EnvelopeEditor::kParamCount] = {0.0f, 0.2f, 1.0f, 0.3f, 0.5f, 0.2f,
                                                            0.4f, 0.5f, 0.0f, 0.8f, 0.0f};
        // Parameter ids start at 1, so values[i] goes to id i + 1. The stage times are durations,
        // not positions: P2 sits at 0.2 + 0.3 = 0.5 from ids 2 and 4, and P3 at 0.5 + 0.2 = 0.7
        // with id 6 added.
        for (int i = 0; i < EnvelopeEditor::kParamCount; ++i)
            generator.params[i + 1].value = values[i];
    }
    /** 429 × 106 pixels: x = (time + 0.05) × 100, y = (1.03 − level) × 100 on
        the way in. */
    EnvelopeEditor* BuildEditor(const std::string& extra = {}, int params = EnvelopeEditor::kParamCount)
    {
        // The extra attributes are spliced in before the closing bracket of the opening tag, so
        // they must be written as complete name="value" pairs.
        return BuildOne<EnvelopeEditor>(R"(<envelopeeditor title="E" x="0" y="0" w="429" h="106" )" + extra + ">" +
                                            ParamsOf(params) + "</envelopeeditor>",
                                        "E");
    }
    /** Press at one point, drag by (dx, dy) pixels, release; the writes. */
    std::vector<ValueWrite> Drag(juce::Component& c, juce::Point<float> from, float dx, float dy, int mods)
    {
        // Whatever earlier steps recorded is dropped first, so that the returned writes and
        // generator.edits describe this one gesture only.
        TakeWrites();
        generator.edits.clear();
        c.mouseDown(MouseAt(c, from.x, from.y, mods));
        c.mouseDrag(MouseAt(c, from.x + dx, from.y + dy, mods));
        // The release happens where the drag ended, so the pointer makes no further move between
        // the two events.
        c.mouseUp(MouseAt(c, from.x + dx, from.y + dy, mods));
        return TakeWrites();
    }
    // Gives the view position of a point in envelope units. For P2 at (0.5, 0.5) that is x = 0.55
    // × 100 = 55 and y = 0.53 × 100 = 53; y falls as the level rises, so a drag by a negative dy
    // raises the level.
    static juce::Point<float> PixelOf(float time, float level)
    {
        return {(time + 0.05f) * 100.0f, (1.03f - level) * 100.0f};
    }
};

TEST_F(EnvelopeEditorTest, APressAwayFromEveryPointSelectsNothing)
{
    EnvelopeEditor* editor = BuildEditor();
    ASSERT_NE(editor, nullptr);
    // Time 2.5 lies at x = 255, while the last point, at time 1.4, lies at x = 145. The press is
    // therefore 110 pixels or more from every handle, and the drag that follows must neither write
    // nor open a gesture.
    EXPECT_TRUE(Drag(*editor, PixelOf(2.5f, 0.8f), 10, 10, LeftButton()).empty());
    EXPECT_TRUE(generator.edits.empty());
    EXPECT_EQ(editor->GetSelectedPoint(), -1);
}

TEST_F(EnvelopeEditorTest, DraggingAPointWritesItsTimeAndLevelWithinItsGesture)
{
    struct Case
    {
        std::string extra;
        int mods;
        float time;
        float level;
    };
    const int ctrl = juce::ModifierKeys::ctrlModifier | LeftButton();
    const int right = juce::ModifierKeys::rightButtonModifier;
    // The drag is 10 pixels right and 10 up, a full step of 0.1 in both time and level. Unmodified
    // it takes 0.3 to 0.4 and 0.5 to 0.6. With ctrl or the right button a fifth of it counts,
    // giving 0.32 and 0.52. A mouse-precision of 0 leaves the full step and -2 halves it, giving
    // 0.35 and 0.55.
    for (const Case& c : {Case{"", LeftButton(), 0.4f, 0.6f}, Case{"", ctrl, 0.32f, 0.52f},
                          Case{"", right, 0.32f, 0.52f}, Case{R"(mouse-precision="0")", LeftButton(), 0.4f, 0.6f},
                          Case{R"(mouse-precision="-2")", LeftButton(), 0.35f, 0.55f}})
    {
        // The generator outlives the loop's passes, so P2's duration and level are put back before
        // each build; the press position and the expected values both start from 0.3 and 0.5.
        generator.params[4].value = 0.3f;
        generator.params[5].value = 0.5f;
        EnvelopeEditor* editor = BuildEditor(c.extra);
        ASSERT_NE(editor, nullptr);
        const std::vector<ValueWrite> writes = Drag(*editor, PixelOf(0.5f, 0.5f), 10, -10, c.mods);
        // One drag step yields exactly two writes, the time (id 4) before the level (id 5). The
        // checks below index into the vector, so a wrong count has to stop the test here.
        ASSERT_EQ(writes.size(), 2u) << c.extra << c.mods;
        EXPECT_EQ(writes[0].paramId, 4);
        EXPECT_NEAR(writes[0].value, c.time, 1e-3f) << c.extra << c.mods;
        EXPECT_EQ(writes[1].paramId, 5);
        EXPECT_NEAR(writes[1].value, c.level, 1e-3f) << c.extra << c.mods;
        // The gesture on the time parameter opens first and the one on the level closes last.
        // Releasing the button also drops the selection, back to -1.
        EXPECT_EQ(generator.edits.front(), "begin 4");
        EXPECT_EQ(generator.edits.back(), "end 5");
        EXPECT_EQ(editor->GetSelectedPoint(), -1);
    }
}

TEST_F(EnvelopeEditorTest, TheStartMovesOnlyInLevelAndValuesStayInRange)
{
    EnvelopeEditor* editor = BuildEditor();
    ASSERT_NE(editor, nullptr);
    // P0 has no time parameter, so the 30 pixels to the right are ignored and a single write is
    // left: 20 pixels up raise the level from 0 to 0.2 in id 1.
    std::vector<ValueWrite> writes = Drag(*editor, PixelOf(0.0f, 0.0f), 30, -20, LeftButton());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 1);
    EXPECT_NEAR(writes[0].value, 0.2f, 1e-3f);
    // P1 would go to time 0.2 - 0.4 = -0.2 and level 1 + 0.2 = 1.2. Both are clamped, to 0 and 1,
    // and the level is written even though it was 1 before.
    writes = Drag(*editor, PixelOf(0.2f, 1.0f), -40, -20, LeftButton());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_FLOAT_EQ(writes[0].value, 0.0f);
    EXPECT_FLOAT_EQ(writes[1].value, 1.0f);
}

TEST_F(EnvelopeEditorTest, TheEndPointDragsTheReleaseItShows)
{
    struct Case
    {
        std::string extra;
        float releaseSwitch;
        float shownTime;
        int timeId;
        float level;
    };
    // With the switch (id 11) at 0 the end point shows the release in id 8, 0.5; at 1 it shows the
    // alternative one in id 10, 0.8. The drag must write to whichever is shown. With y5-locked the
    // level is still written, but stays at 0 instead of rising to 0.1.
    for (const Case& c : {Case{"", 0.0f, 0.5f, 8, 0.1f}, Case{R"(y5-locked="1")", 0.0f, 0.5f, 8, 0.0f},
                          Case{"", 1.0f, 0.8f, 10, 0.1f}})
    {
        generator.params[11].value = c.releaseSwitch;
        EnvelopeEditor* editor = BuildEditor(c.extra);
        ASSERT_NE(editor, nullptr);
        // The release starts at 0.9, which is 0.2 after P3 at 0.7, so the end point lies at 1.4
        // with the normal release and at 1.7 with the alternative one.
        EXPECT_NEAR(editor->GetPoint(5).x, 0.9f + c.shownTime, 1e-5f);
        const std::vector<ValueWrite> writes = Drag(*editor, PixelOf(0.9f + c.shownTime, 0.0f), 10, -10, LeftButton());
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].paramId, c.timeId) << c.extra << c.releaseSwitch;
        EXPECT_NEAR(writes[0].value, c.shownTime + 0.1f, 1e-3f);
        EXPECT_EQ(writes[1].paramId, 9);
        EXPECT_NEAR(writes[1].value, c.level, 1e-3f) << c.extra;
        EXPECT_EQ(generator.edits.front(), "begin " + std::to_string(c.timeId));
        // Both release times and the end level go back to their SetUp values, since the next case
        // reads the same generator and presses at level 0. A leftover level of 0.1 would put the
        // handle 10 pixels away from the press.
        generator.params[8].value = 0.5f;
        generator.params[10].value = 0.8f;
        generator.params[9].value = 0.0f;
    }
}

TEST_F(EnvelopeEditorTest, FewerThanElevenParametersAreRefused)
{
    // The sink has to exist before the build, because the refusal is logged while the element is
    // being created.
    Corvane::Test::CapturingLogSink sink;
    BuildComponents(R"(<envelopeeditor title="E" x="0" y="0" w="429" h="106">)" + ParamsOf(9) +
                    "</envelopeeditor>");
    EXPECT_EQ(recording->FindComponent("E"), nullptr);
    EXPECT_TRUE(sink.Contains("envelopeeditor: 11 parameters expected, 9 declared"));
}

TEST_F(EnvelopeEditorTest, TheEditorPaintsItsLineAndHandles)
{
    // The colour is alpha first, so FFFF0000 is opaque red, and the red channel at a handle shows
    // that the attribute reached the painting.
    EnvelopeEditor* editor = BuildEditor(R"(line-color="FFFF0000")");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetHandleSize(), 5);
    const juce::Image image = DeclarativeUI::Test::PaintOf(*editor);
    const juce::Point<int> p2 = editor->GetPointPixel(2);
    EXPECT_GT(image.getPixelAt(p2.x, p2.y).getRed(), 100);
    EXPECT_EQ(image.getPixelAt(p2.x, 2).getAlpha(), 0) << "nothing above the line";
    // P2 is drawn at y = 53. Row 2 is above the line and must stay fully transparent, so no
    // background is painted, whereas row 100 is below it and belongs to the fill.
    EXPECT_GT(image.getPixelAt(p2.x, 100).getAlpha(), 0) << "the fill under it";
}

class EnvelopeMixerTest : public RackBuildTest
{
protected:
    EnvelopeMixer* BuildMixer(const std::string& extra, const std::string& params)
    {
        return BuildOne<EnvelopeMixer>(R"(<envelopemixer title="X" x="0" y="0" w="117" h="117" )" + extra + ">" +
                                           params + "</envelopemixer>",
                                       "X");
    }
    // Point i, counted from 0, takes its x from id 2i + 1 and its y from id 2i + 2, so point 1
    // uses ids 3 and 4. Five points fill ids 1 to 10, which leaves 11 to 14 for the corner
    // weights.
    void SetPoint(int i, float x, float y)
    {
        generator.params[2 * i + 1].value = x;
        generator.params[2 * i + 2].value = y;
    }
};

TEST_F(EnvelopeMixerTest, CornerWeightsComeFromThePointJustWritten)
{
    // The points are first lined up at y = 0.9, out of the way, so that the press at (0.5, 0.5)
    // can only meet the one moved there next.
    for (int i = 0; i < 5; ++i)
        SetPoint(i, 0.1f * static_cast<float>(i), 0.9f);
    SetPoint(1, 0.5f, 0.5f);
    EnvelopeMixer* mixer = BuildMixer(R"(compute-coeff="1")", ParamsOf(14));
    ASSERT_NE(mixer, nullptr);
    const juce::Point<float> from = mixer->ToPixel({0.5f, 0.5f}).toFloat();
    const juce::Point<float> to = mixer->ToPixel({0.25f, 0.5f}).toFloat();
    TakeWrites();
    generator.edits.clear();
    mixer->mouseDown(MouseAt(*mixer, from.x, from.y, LeftButton()));
    // The selection counts from 1: the point on ids 3 and 4, index 1 for SetPoint, is reported as
    // 2.
    EXPECT_EQ(mixer->GetSelectedPoint(), 2);
    mixer->mouseDrag(MouseAt(*mixer, to.x, to.y, LeftButton()));
    const std::vector<ValueWrite> writes = TakeWrites();
    // A single drag step writes x and y first and then the four weights, ids 11 to 14 in order.
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[0].paramId, 3);
    EXPECT_EQ(writes[1].paramId, 4);
    // The position goes through whole pixels and back, so x and y only come close to 0.25 and 0.5.
    // The exact check on the weights therefore uses the values really written, and the nominal
    // ones get a tolerance.
    const float x = writes[0].value;
    const float y = writes[1].value;
    EXPECT_NEAR(x, 0.25f, 0.02f);
    EXPECT_NEAR(y, 0.5f, 0.02f);
    // Bilinear weights for the corners (0, 0), (1, 0), (1, 1) and (0, 1), in that order; they add
    // up to 1. At (0.25, 0.5) the first is 0.75 × 0.5 = 0.375 and the second 0.25 × 0.5 = 0.125.
    const float expected[4] = {(1 - x) * (1 - y), x * (1 - y), x * y, (1 - x) * y};
    const float nominal[4] = {0.375f, 0.125f, 0.125f, 0.375f};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(writes[2 + static_cast<std::size_t>(k)].paramId, 11 + k);
        EXPECT_FLOAT_EQ(writes[2 + static_cast<std::size_t>(k)].value, expected[k]);
        EXPECT_NEAR(writes[2 + static_cast<std::size_t>(k)].value, nominal[k], 0.02f);
    }
    mixer->mouseUp(MouseAt(*mixer, to.x, to.y, LeftButton()));
    EXPECT_EQ(generator.edits.front(), "begin 3");
    EXPECT_EQ(generator.edits.back(), "end 4");
}

TEST_F(EnvelopeMixerTest, DragsStopAtThePlanesEdgesAndFarPressesSelectNothing)
{
    for (int i = 0; i < 5; ++i)
        SetPoint(i, 0.9f, 0.1f * static_cast<float>(i));
    EnvelopeMixer* mixer = BuildMixer("", ParamsOf(10));
    ASSERT_NE(mixer, nullptr);
    // The corner (0, 0) sits at the left middle of the view.
    EXPECT_NEAR(mixer->ToPixel({0.0f, 0.0f}).x, 8, 1);
    EXPECT_NEAR(mixer->ToPixel({0.0f, 0.0f}).y, 58, 1);
    // All five points stand in a column at x = 0.9, so (0.2, 0.2) is out of reach of each of them.
    const juce::Point<float> far = mixer->ToPixel({0.2f, 0.2f}).toFloat();
    mixer->mouseDown(MouseAt(*mixer, far.x, far.y, LeftButton()));
    EXPECT_EQ(mixer->GetSelectedPoint(), -1);
    mixer->mouseUp(MouseAt(*mixer, far.x, far.y, LeftButton()));
    TakeWrites();
    const juce::Point<float> p0 = mixer->ToPixel({0.9f, 0.0f}).toFloat();
    // The target lies outside the plane on both axes: x = 1.4 has to stop at 1 and y = -0.3 at 0.
    const juce::Point<float> beyond = mixer->ToPixel({1.4f, -0.3f}).toFloat();
    mixer->mouseDown(MouseAt(*mixer, p0.x, p0.y, LeftButton()));
    mixer->mouseDrag(MouseAt(*mixer, beyond.x, beyond.y, LeftButton()));
    const std::vector<ValueWrite> writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u) << "no weights without compute-coeff";
    EXPECT_FLOAT_EQ(writes[0].value, 1.0f);
    EXPECT_FLOAT_EQ(writes[1].value, 0.0f);
}

TEST_F(EnvelopeMixerTest, TheFirstHighlightedSegmentIsDrawnHighlighted)
{
    EnvelopeMixer* mixer = BuildMixer("", ParamsOf(10));
    ASSERT_NE(mixer, nullptr);
    // 0 means that no segment is highlighted; the segments themselves are numbered from 1.
    EXPECT_EQ(mixer->GetHighlightedSegment(), 0);
    SlotFunctionCall<void()>(*mixer, "segment-3-hl");
    SlotFunctionCall<void()>(*mixer, "segment-2-hl");
    // Segment 3 was lit first, yet 2 is reported: the lowest number wins, not the order of the
    // calls. Segment 3 stays lit underneath and shows again once 2 is switched off.
    EXPECT_EQ(mixer->GetHighlightedSegment(), 2);
    SlotFunctionCall<void()>(*mixer, "segment-2-no-hl");
    EXPECT_EQ(mixer->GetHighlightedSegment(), 3);
}

TEST_F(EnvelopeMixerTest, MissingParametersAreRefused)
{
    struct Case
    {
        std::string extra;
        std::string params;
        std::string text;
    };
    // Ids 1 to 5, then a name in the place of id 6, then ids 7 to 10. Ten parameters are still
    // declared, so the count is right and the refusal can only come from the entry that can't be
    // resolved.
    std::string withoutY2 = ParamsOf(5) + R"(<multiple_params param="Y2"/>)" + ParamsOf(4, 7);
    // With compute-coeff the ten point parameters no longer suffice, as four weights are needed
    // too. The image case shows how file names are formed: the img-path is a prefix, to which the
    // point number and the state are appended.
    for (const Case& c : {Case{"", withoutY2, "EnvelopeMixer::Create : unable to find parameter attached to Y2"},
                          Case{R"(compute-coeff="1")", ParamsOf(10), "envelopemixer: 14 parameters expected, 10 declared"},
                          Case{R"(img-path="missing/pt")", ParamsOf(10),
                               "Can't find image missing/pt0Off.png for envelopemixer X"}})
    {
        // Each case gets its own sink, so a message logged for one can't satisfy the check of the
        // next.
        Corvane::Test::CapturingLogSink sink;
        BuildComponents(R"(<envelopemixer title="X" x="0" y="0" w="117" h="117" )" + c.extra + ">" + c.params +
                        "</envelopemixer>");
        EXPECT_EQ(recording->FindComponent("X"), nullptr) << c.text;
        EXPECT_TRUE(sink.Contains(c.text)) << c.text;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
