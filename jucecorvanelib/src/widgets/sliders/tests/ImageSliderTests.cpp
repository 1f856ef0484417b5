// The image-strip and image-digit views over strip files written into a
// temporary resources folder.
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/graphics/tests/RepaintRecorder.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderViewTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::StripOf;

using RepaintCounter = Corvane::JuceCorvaneLib::Test::RepaintRecorder;

/** A strip of n frames, frame i (from 1) filled with the colour i / 255 red. */
std::string NumberedStrip(int n, int width = 4, int height = 4)
{
    std::vector<juce::Colour> colours;
    // Counting from 1 makes the red value of a painted pixel equal to the number of its frame. The
    // colour is stored in 8 bits, so this holds up to 255 frames.
    for (int i = 1; i <= n; ++i)
        colours.push_back(juce::Colour(static_cast<juce::uint8>(i), 0, 0, static_cast<juce::uint8>(255)));
    return StripOf(colours, width, height);
}

class ImageSliderTest : public SliderViewTest
{
protected:
    ImageSliderTest()
    {
        // The resources object is shared by the whole process, so its folder has to be set before
        // a slider loads an image by its relative name.
        Resources::GetInstance().SetResourcesFolder(folder.Path());
        folder.WriteFile("knob_64.zstr", NumberedStrip(64));
        folder.WriteFile("ten_10.zstr", NumberedStrip(10));
    }
    // The shared object outlives the fixture, so it is pointed elsewhere before the member holding
    // the temporary folder is destroyed.
    ~ImageSliderTest() override { Resources::GetInstance().SetResourcesFolder(""); }

    std::unique_ptr<ImageSlider> Image(const std::string& attributes, float value, int width = 40, int height = 40)
    {
        // Must precede Make, because the first frame is chosen from the value while the slider is
        // being made.
        generator.params[1].value = value;
        return Make<ImageSlider>("<imageslider param=\"1\" " + attributes + "/>", width, height);
    }
    // Changes the model and then notifies the view by hand, as storing a value in the generator
    // does not update the slider.
    int FrameAt(ImageSlider& slider, float value)
    {
        generator.params[1].value = value;
        slider.UpdateViewFromModel(1);
        return slider.mCurrentFrame;
    }

    Corvane::Test::TempFolder folder;
};

TEST_F(ImageSliderTest, FramesFollowTheValueThroughTheOptionalTable)
{
    auto knob = Image(R"(image="knob_64.zstr")", 0.5f);
    EXPECT_EQ(knob->mFrameCount, 64) << "taken from the file name";
    // Frames count from 1: 0.5 * 64 = 32 frames lie before the one shown, which is 33. The value
    // 1.0 would give 65 and is held at the last frame, 64.
    EXPECT_EQ(knob->mCurrentFrame, 33);
    EXPECT_EQ(FrameAt(*knob, 0.0f), 1);
    EXPECT_EQ(FrameAt(*knob, 1.0f), 64);
    // Reversing turns 0.25 into 0.75, and 0.75 * 64 = 48 leads to frame 49.
    EXPECT_EQ(FrameAt(*Image(R"(image="knob_64.zstr" reverse="1")", 0.0f), 0.25f), 49);

    struct Case
    {
        const char* table;
        float value;
        int frame;
    };
    // The table's entries are spread evenly over the value range and interpolated. With 0,0.8,1
    // the value 0.25 is halfway to the middle entry and becomes 0.4, so 0.4 * 10 gives frame 5.
    // With 0.1,0.2 the ends map to 0.1 and 0.2, which gives frames 2 and 3 and leaves the rest of
    // the strip unused.
    for (const Case& c : {Case{"0,0.5,1", 0.25f, 3}, Case{"0,0.8,1", 0.25f, 5}, Case{"0,0.8,1", 1.0f, 10},
                          Case{"0.1,0.2", 1.0f, 3}, Case{"0.1,0.2", 0.0f, 2}})
    {
        auto slider = Image(std::string(R"(image="ten_10.zstr" image-mapping-table=")") + c.table + "\"", c.value);
        EXPECT_EQ(slider->mCurrentFrame, c.frame) << c.table << " at " << c.value;
    }
}

TEST_F(ImageSliderTest, ReadingErrors)
{
    // Neither name ends in an underscore followed by digits alone, so no frame count can be taken
    // from it and image-nb becomes required.
    folder.WriteFile("knob.zstr", NumberedStrip(2));
    folder.WriteFile("knob_x64.zstr", NumberedStrip(2));
    struct Case
    {
        const char* attributes;
        const char* message;
    };
    // The missing files do carry a count in their names, so those cases fail on the file itself
    // and not on the count. The second table is increasing and is refused only for its negative
    // entry.
    for (const Case& c :
         {Case{R"(image="ten_10.zstr" image-mapping-table="0,0.5,0.4")",
               "TablePotardMapping: table is not striclty increasing."},
          Case{R"(image="ten_10.zstr" image-mapping-table="-0.1,1")",
               "Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider K"},
          Case{R"(image="knob.zstr")", "K: Attribute (image-nb) required not defined"},
          Case{R"(image="knob_x64.zstr")", "K: Attribute (image-nb) required not defined"},
          Case{R"(image="nope_4.png")", "Can't find image strip nope_4.png for slider K"},
          Case{R"(image="ten_10.zstr" hover-image="gone_3.png")",
               "Can't find (hover) image strip gone_3.png for slider K"},
          Case{R"(image="ten_10.zstr" marker-image="gone_3.png")",
               "Can't find marker image strip gone_3.png for slider K"},
          Case{"", "K: Attribute (image) required not defined"}})
        EXPECT_EQ(ErrorOf(std::string("<imageslider param=\"1\" ") + c.attributes + "/>"), c.message)
            << c.attributes;
    EXPECT_EQ(Image(R"(image="knob.zstr" image-nb="2")", 0.0f)->mFrameCount, 2);
}

TEST_F(ImageSliderTest, TheHitTestReadsTheCurrentFramesAlpha)
{
    // The two alphas are 64 and 63, the values on either side of the limit: from 64 on a pixel
    // counts as hit. Each strip is one solid frame, so the position inside the view does not
    // matter.
    folder.WriteFile("a64_1.zstr", StripOf({juce::Colour(0x40FF0000u)}));
    folder.WriteFile("a63_1.zstr", StripOf({juce::Colour(0x3FFF0000u)}));
    EXPECT_TRUE(Image(R"(image="a64_1.zstr")", 0.0f)->hitTest(10, 10));
    auto faint = Image(R"(image="a63_1.zstr")", 0.0f);
    EXPECT_FALSE(faint->hitTest(10, 10));
    EXPECT_FALSE(faint->hitTest(50, 10)) << "outside the bounds";
    // From here on the alpha is not considered, so the same faint pixel is hit.
    faint->SetIgnoreAlphaHit(true);
    EXPECT_TRUE(faint->hitTest(10, 10));
}

TEST_F(ImageSliderTest, OnlyAFrameChangeRepaints)
{
    auto knob = Image(R"(image="knob_64.zstr")", 0.5f);
    knob->setVisible(true);
    // The component takes ownership of the counter, so the raw pointer is good only while the
    // slider lives and keeps it installed.
    auto* counter = new RepaintCounter;
    knob->setCachedComponentImage(counter);
    // Installing the counter itself asks for a repaint, which must not be counted.
    counter->count = 0;
    knob->UpdateViewFromModel(1);
    EXPECT_EQ(counter->count, 0) << "unchanged";
    // 0.505 * 64 is 32.3, still frame 33, so the value changed without a visible effect. 0.6 * 64
    // is 38.4 and moves on to frame 39.
    EXPECT_EQ(FrameAt(*knob, 0.505f), 33);
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(FrameAt(*knob, 0.6f), 39);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(ImageSliderTest, FrameAndMarkerArePainted)
{
    folder.WriteFile("marker_4.zstr",
                     StripOf({juce::Colour(0xFF000010u), juce::Colour(0xFF000020u), juce::Colour(0xFF000030u),
                              juce::Colour(0xFF000040u)}));
    auto knob = Image(R"(image="knob_64.zstr" marker-image="marker_4.zstr" marker-x="5" marker-y="2" marker-w="10"
                         marker-h="6")",
                      0.5f, 40, 20);
    EXPECT_EQ(PaintOf(*knob).getPixelAt(20, 10), juce::Colour(33, 0, 0)) << "frame 33";

    // The marker's rectangle was given for the loaded size of 40 by 20, so doubling the view
    // doubles all four of its numbers.
    knob->setSize(80, 40);
    Canvas c(*knob);
    knob->DrawValueMarker(c.g, 0.6f, juce::Colour(0xFFFFFFFFu), juce::Colour(0x00FFFFFFu), 1);
    EXPECT_EQ(knob->GetMarkerRect(), (juce::Rectangle<int>{10, 4, 20, 12})) << "twice the loaded height";
    // 0.6 * 4 = 2.4 selects the third of the four marker frames. The point (15, 8) lies inside the
    // marker, which ends at x = 30, and the next probe lies to its right.
    EXPECT_EQ(c.At(15, 8), juce::Colour(0xFF000030u)) << "marker frame 3";
    EXPECT_EQ(c.At(35, 8).getAlpha(), 0);
}

TEST(ImageDigits, RowsOfFrames)
{
    // A digit d is drawn with frame d + 1, since frame 1 holds the 0. Blank and minus have frames
    // of their own.
    constexpr int B = ImageTextSlider::kBlankFrame;
    constexpr int M = ImageTextSlider::kMinusFrame;
    struct Case
    {
        double value;
        std::uint64_t positions;
        bool signedDigits;
        std::vector<int> frames;
        int point;
    };
    // With signed digits the first position is kept for the sign, so 3.14159 on 4 positions has
    // three digits left: 3, 1, 4. The point is the index of the frame it stands before, or -1 for
    // none. Rounding comes before the layout: 9.96 on two digits becomes 10 and loses its
    // decimals. Exactly 0 gives a lone minus, while 0.004 is shown as 0.0. Unsigned, -5 loses its
    // sign.
    const std::vector<Case> cases{
        {3.14159, 4, true, {B, 4, 2, 5}, 2},
        {-3.14159, 4, true, {M, 4, 2, 5}, 2},
        {0.0, 4, true, {B, B, M, B}, -1},
        {7.0, 3, true, {B, 8, 1}, 2},
        {-5.0, 3, false, {6, 1, 1}, 1},
        {0.004, 3, true, {B, 1, 1}, 2},
        {9.96, 3, true, {B, 2, 1}, -1},
        {7.0, 1, false, {8}, -1},
    };
    for (const Case& c : cases)
    {
        const auto row = ImageTextSlider::ComputeDigitRow(c.value, std::nullopt, c.positions, c.signedDigits, true, 0);
        EXPECT_EQ(row.frames, c.frames) << c.value << " on " << c.positions;
        EXPECT_EQ(row.point, c.point) << c.value << " on " << c.positions;
    }
    // A given text replaces the number, so the value 0 has no influence and the digits 1 and 2
    // become frames 2 and 3.
    const auto named = ImageTextSlider::ComputeDigitRow(0.0, std::string("12"), 3, true, true, 0);
    EXPECT_EQ(named.frames, (std::vector<int>{B, 2, 3}));
    EXPECT_EQ(named.point, -1) << "item texts have no point";
    EXPECT_EQ(ImageTextSlider::ComputeDigitRow(1.5, std::nullopt, 4, true, true, 2).frames,
              (std::vector<int>{B, 2, 6, 1})) << "a fixed precision";
}

TEST_F(ImageSliderTest, DigitsArePlacedAcrossTheRowAndHitTestsStayQuiet)
{
    std::vector<juce::Colour> colours;
    for (int i = 1; i <= 13; ++i)
        colours.push_back(juce::Colour(static_cast<juce::uint8>(i * 10), 0, 0, static_cast<juce::uint8>(255)));
    // Frame i has red 10 * i, so neighbouring digits are easy to tell apart; 13 * 10 = 130 still
    // fits in 8 bits.
    folder.WriteFile("digits.zstr", StripOf(colours, 10, 20));
    generator.params[1].value = 0.7f;
    // The mapping stretches 0 to 1 over 0 to 10, so the stored 0.7 is displayed as 7. That is
    // frame 8, with red 80.
    generator.extras[1].mapping = WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), 0.0f, 10.0f);
    auto digits = Make<ImageTextSlider>(R"(<imagetextslider param="1" image="digits.zstr" nb-digits="1"
                                            signed-digits="0" image-horizontal-spacing="1"/>)",
                                        40, 20);
    ASSERT_NE(digits, nullptr);
    const juce::Image image = PaintOf(*digits);
    // One digit, 10 pixels wide, centred in 40 covers x from 15 to 25, so x = 5 stays transparent.
    EXPECT_EQ(image.getPixelAt(20, 10), juce::Colour(80, 0, 0)) << "the 7, centred";
    EXPECT_EQ(image.getPixelAt(5, 10).getAlpha(), 0);

    // Created after the slider and its painting, so only messages from the hit tests are counted.
    Corvane::Test::CapturingLogSink log;
    // The loop passes over all 40 columns, including those where nothing is painted: this view is
    // hit there too.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(digits->hitTest(i % 40, 10));
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(ImageSliderTest, TheDigitViewRepaintsForItsParameterBeforeTheFeaturesUpdate)
{
    /** Notes the repaints seen when its update runs. */
    class RepaintWitness : public SliderFeature
    {
    public:
        explicit RepaintWitness(const RepaintCounter& counter) : mCounter(counter) {}
        // Stores the repaint count at the moment of the call, which shows whether the view's
        // repaint came before or after it.
        void UpdateViewFromModel(int paramId) override { seen.emplace_back(paramId, mCounter.count); }
        std::vector<std::pair<int, int>> seen;

    private:
        const RepaintCounter& mCounter;
    };
    folder.WriteFile("digits.zstr", NumberedStrip(13, 10, 20));
    generator.params[1].value = 0.7f;
    auto digits = Make<ImageTextSlider>(R"(<imagetextslider param="1" image="digits.zstr" nb-digits="1">
                                              <multiple_params param="2"/></imagetextslider>)",
                                        40, 20);
    ASSERT_NE(digits, nullptr);
    digits->setVisible(true);
    auto* counter = new RepaintCounter;
    digits->setCachedComponentImage(counter);
    auto witness = std::make_unique<RepaintWitness>(*counter);
    // Taken before the move: only the pointer changes hands, so the reference stays valid while
    // the slider owns the feature.
    RepaintWitness& seen = *witness;
    digits->AddFeature(std::move(witness));
    counter->count = 0;

    digits->UpdateViewFromModel(1);
    digits->UpdateViewFromModel(2);
    // At the update of parameter 1 the repaint has already been counted, though the value did not
    // change. The count is still 1 at parameter 2, which the digits do not show.
    EXPECT_EQ(seen.seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}))
        << "one repaint for the unchanged painted parameter, before the feature; none for another";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
