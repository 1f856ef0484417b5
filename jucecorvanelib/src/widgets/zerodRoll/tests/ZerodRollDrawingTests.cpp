// The pattern roll painted into images (bands, key rows, notes, track ends,
// playback line, off shade) and the ruler beside a recording zoomable
// container built by the UI builder: its keys and labels, its scroll and
// zoom drags.
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRuler.h"
#include "jucecorvanelib/src/widgets/zerodRoll/tests/ZerodRollTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using R = ZerodRoll;

// The first two are the band colours expected from the default settings. The others are bright
// values that Distinct assigns, so a single pixel tells which element was painted there.
constexpr juce::uint32 kDark = 0xFF4C4C4Cu;
constexpr juce::uint32 kLight = 0xFF545454u;
constexpr juce::uint32 kLines = 0xFF000080u;
constexpr juce::uint32 kSteps = 0xFF00FF00u;
constexpr juce::uint32 kInactive = 0xFF800000u;
constexpr juce::uint32 kTrack = 0xFFFFFF00u;
constexpr juce::uint32 kPlayback = 0xFF00FFFFu;

// Gives each painted element its own colour and leaves the band colours alone, since the tests
// compare those with kDark and kLight.
void Distinct(ZerodRoll& roll)
{
    roll.settings.lines = juce::Colour(kLines);
    roll.settings.steps = juce::Colour(kSteps);
    roll.settings.inactive = juce::Colour(kInactive);
    roll.settings.trackLength = juce::Colour(kTrack);
    roll.settings.playbackLine = juce::Colour(kPlayback);
}

juce::uint32 Argb(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}

TEST(ZerodRollNoteNames, CoverTheMidiRange)
{
    EXPECT_EQ(R::NoteName(0), "C-2");
    EXPECT_EQ(R::NoteName(60), "C3");
    EXPECT_EQ(R::NoteName(61), "C#3");
    EXPECT_EQ(R::NoteName(127), "G8");
    // Names stop at the MIDI range here, with an empty string on both sides of it, whereas
    // ZerodRuler::NameOf names any number.
    EXPECT_EQ(R::NoteName(128), "");
    EXPECT_EQ(R::NoteName(-1), "");
}

TEST(ZerodRollDrawing, BlackKeyRowsAreDarker)
{
    for (const int offset : {0, 1})
    {
        DataRollFixture fixture(12, 4);
        fixture.Make({}, [offset](ZerodRoll& r) {
            r.settings.colourKeyRows = true;
            r.settings.colourKeyRowsOffset = offset;
        }, 40, 120);
        const juce::Image image = fixture.Paint(40, 120);
        std::vector<int> dark;
        for (int row = 0; row < 12; ++row)
        {
            // Samples the middle of a row of 10 pixels and the middle of step 2, clear of the grid
            // lines.
            const juce::Colour c = image.getPixelAt(25, row * 10 + 5);
            if (c.getRed() == 63)
                dark.push_back(row);
            else
                EXPECT_EQ(c.getARGB(), kDark) << row;
        }
        // Without an offset the bottom row, 11, is a C, so row r has pitch class 11 - r and rows
        // 1, 3, 5, 8 and 10 are 10, 8, 6, 3 and 1. An offset of 1 moves the pattern up by one row.
        EXPECT_EQ(dark, offset == 0 ? (std::vector<int>{1, 3, 5, 8, 10}) : (std::vector<int>{0, 2, 4, 7, 9}));
    }
}

TEST(ZerodRollDrawing, BandsNeedFourSteps)
{
    DataRollFixture six(4, 6);
    // The light band gets a blue that appears nowhere else, so a second band starting at step 4
    // would show at x 55.
    six.Make({}, [](ZerodRoll& r) { r.settings.bgLight = juce::Colour(0xFF0000FFu); }, 60, 40);
    const juce::Image bands = six.Paint(60, 40);
    for (const int x : {5, 35, 55})
        EXPECT_EQ(Argb(bands, x, 5), kDark) << "one band over the whole width, at " << x;

    DataRollFixture three(4, 3);
    three.Make({}, Distinct, 30, 40);
    const juce::Image none = three.Paint(30, 40);
    // Three steps make no band, so the background stays transparent, while the grid lines are
    // still drawn.
    EXPECT_EQ(none.getPixelAt(5, 5).getAlpha(), 0);
    EXPECT_EQ(Argb(none, 0, 5), kLines);
}

TEST(ZerodRollDrawing, NotesFillNinetyFivePercentOfTheirCell)
{
    DataRollFixture fixture;
    fixture.Make({}, Distinct);
    // Cells are 20 × 40 pixels here, so row 1, step 2 covers x 40 to 59 and y 40 to 79. The note
    // leaves column 59 and row 79 to the background, and the lines at y 40 and x 60 stay visible.
    fixture.Note(1, 2, 1.0f);
    const juce::Image image = fixture.Paint();
    EXPECT_EQ(Argb(image, 41, 60), kSteps);
    EXPECT_EQ(Argb(image, 58, 60), kSteps);
    EXPECT_EQ(Argb(image, 59, 60), kDark);
    EXPECT_EQ(Argb(image, 50, 41), kSteps);
    EXPECT_EQ(Argb(image, 50, 78), kSteps);
    EXPECT_EQ(Argb(image, 50, 79), kDark);
    EXPECT_EQ(Argb(image, 60, 60), kLines);
    EXPECT_EQ(Argb(image, 50, 40), kLines);

    // A value whose plain form rounds to 0 hides the note.
    fixture.roll->settings.showParamInStep = true;
    fixture.roll->Param1().At(1, 2) = 0.2f;
    EXPECT_EQ(Argb(fixture.Paint(), 50, 60), kDark);
}

TEST(ZerodRollDrawing, TrackEndsPlaybackAndTheOffShade)
{
    DataRollFixture fixture;
    ZerodRoll& roll = fixture.Make({}, Distinct);
    juce::Image image = fixture.Paint();
    // The end of the full track would be at x 640, just outside the image, so the marker is
    // expected one column earlier.
    EXPECT_EQ(Argb(image, 639, 20), kTrack) << "the whole track ends in the last column";
    EXPECT_EQ(Argb(image, 630, 20), kLight);

    // 16 steps of 20 pixels end at x 320: the marker takes that column and the inactive shade
    // begins at 321.
    roll.SetTrackLength(0, 16.0f);
    fixture.SetValue(R::kIsRunning, 1.0f);
    // With 32 steps the normalised value is step / 31. The line is expected at (15.5 + 0.25) × 20
    // = 315, so the fraction of the step value counts as well.
    fixture.SetValue(R::kCurrentStep, 15.5f / 31.0f);
    fixture.SetValue(R::kInStep, 0.25f);
    image = fixture.Paint();
    EXPECT_EQ(Argb(image, 320, 20), kTrack);
    EXPECT_EQ(Argb(image, 321, 20), kInactive);
    EXPECT_EQ(Argb(image, 639, 150), kInactive);
    EXPECT_EQ(Argb(image, 315, 20), kPlayback);
    EXPECT_EQ(Argb(image, 315, 150), kPlayback);

    // The points include the playback line and the track end marker, which shows that the off
    // shade covers those too.
    fixture.SetValue(R::kOnOff, 0.0f);
    image = fixture.Paint();
    for (const auto& p : {juce::Point<int>{0, 0}, {315, 20}, {320, 60}, {639, 159}})
        EXPECT_EQ(Argb(image, p.x, p.y), kInactive);
}

/** Records the ruler's requests before doing them. */
class RecordingZoomable : public ZoomableComponent
{
public:
    using ZoomableComponent::ZoomableComponent;
    void ScrollBy(int axis, int delta) override
    {
        // The call is recorded and then carried out by the base class, so tests can check both the
        // request and its effect on the content.
        calls.push_back("scroll " + std::to_string(axis) + " " + std::to_string(delta));
        ZoomableComponent::ScrollBy(axis, delta);
    }
    void ZoomContent(int axis, float factor, juce::Point<int> anchor) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "zoom %d %.3f %d,%d", axis, static_cast<double>(factor), anchor.x, anchor.y);
        calls.emplace_back(text);
        ZoomableComponent::ZoomContent(axis, factor, anchor);
    }
    std::vector<std::string> calls;
};

class ZerodRulerTest : public RollBuilderTest
{
protected:
    void SetUp() override
    {
        RollBuilderTest::SetUp();
        // SetUp runs for each test but the widget factory outlives them, so a static local limits
        // the registration to once per process.
        static const bool registered = [] {
            DeclarativeUI::UIBuilder::GetWidgetFactory().Register(
                "recording_zoomable", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
                    return std::make_unique<RecordingZoomable>(name, "C", true, false, false, false);
                });
            return true;
        }();
        (void)registered;
        // The ruler is 240 pixels high for 24 notes, so a row is 10 pixels. The content declares a
        // height of 200, and a max-zoom of 2.5 lets it grow to 500. The ruler finds its container
        // through the title Z.
        ASSERT_TRUE(BuildGui("<recording_zoomable title=\"Z\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">"
                             "<smartcomponent title=\"C\" check-bounds=\"0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
                             "</recording_zoomable>"
                             "<pianoruler title=\"K\" x=\"100\" y=\"0\" w=\"40\" h=\"240\" zoomable-comp=\"Z\" "
                             "minimum-midi-note=\"36\" nb-notes=\"24\" max-zoom=\"2.5\"/>"))
            << Message();
        ruler = Find<ZerodRuler>("K");
        zoomable = Find<RecordingZoomable>("Z");
        ASSERT_NE(ruler, nullptr);
        ASSERT_NE(zoomable, nullptr);
    }
    void Drag(juce::Point<float> from, juce::Point<float> to)
    {
        // The press sets the point from which the ruler measures the drag, so it has to come first
        // even though the test is about the drag.
        ruler->mouseDown(MouseOn(*ruler, from.x, from.y, from.x, from.y));
        ruler->mouseDrag(MouseOn(*ruler, to.x, to.y, from.x, from.y));
    }

    ZerodRuler* ruler = nullptr;
    RecordingZoomable* zoomable = nullptr;
};

TEST_F(ZerodRulerTest, KeysAndLabelsFollowTheNoteRange)
{
    EXPECT_EQ(ruler->GetZoomable(), zoomable);
    EXPECT_EQ(ruler->NoteOfRow(0), 59);
    EXPECT_EQ(ZerodRuler::NameOf(59), "B2");
    EXPECT_EQ(ruler->NoteOfRow(23), 36);
    EXPECT_EQ(ZerodRuler::NameOf(36), "C1");
    const std::vector<ZerodRuler::Label> labels = ruler->CLabels();
    // Notes 36 to 59 contain two Cs, but the upper edge of the range is the boundary of note 60,
    // which adds a third label at y 0.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "C3");
    EXPECT_EQ(labels[0].y, 0);
    EXPECT_EQ(labels[1].text, "C2");
    EXPECT_EQ(labels[1].y, 120);
    EXPECT_EQ(labels[2].text, "C1");
    EXPECT_EQ(labels[2].y, 240);

    // The image is as large as the ruler, whose keys fill the right half from x 20, so x 30
    // samples a key and not the label area.
    juce::Image image(juce::Image::ARGB, 40, 240, true);
    {
        // The inner block ends the graphics context before any pixel is read.
        juce::Graphics g(image);
        ruler->paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(30, 5).getARGB(), 0xFFFFFFFFu) << "B2 is white";
    EXPECT_EQ(image.getPixelAt(30, 15).getARGB(), 0xFF000000u) << "A#2 is black";

    CallSlot(*ruler, "SetHoveredNote", 40);
    EXPECT_EQ(ruler->GetHoveredNote(), 40);
    CallSlot(*ruler, "SetHoveredNote", -1);
    EXPECT_EQ(ruler->GetHoveredNote(), -1);
}

TEST_F(ZerodRulerTest, VerticalDragsScrollAndHorizontalDragsZoom)
{
    DeclarativeUI::SmartComponent* content = zoomable->GetAttachedComponent();
    ASSERT_NE(content, nullptr);
    // Starts the content scrolled up by 50 so that there is room to move it down.
    content->setTopLeftPosition(0, -50);
    // The movement is (2, 15), mostly vertical, so it scrolls by 15 and the content goes from -50
    // to -35.
    Drag({10.0f, 10.0f}, {12.0f, 25.0f});
    EXPECT_EQ(zoomable->calls, std::vector<std::string>{"scroll 0 15"});
    EXPECT_EQ(content->getY(), -35);

    zoomable->calls.clear();
    Drag({10.0f, 10.0f}, {20.0f, 11.0f});
    ASSERT_EQ(zoomable->calls.size(), 1u);
    // Ten pixels to the right give the factor 1.1, and the anchor's y is 11 + (-35) = -24. The
    // height follows as 200 × 1.1 = 220.
    EXPECT_EQ(zoomable->calls[0], "zoom 0 1.100 20,-24");
    EXPECT_EQ(content->getHeight(), 220);

    zoomable->calls.clear();
    // 200 pixels to the right ask for a factor of 3, which would give 660. The cap of 200 × 2.5 =
    // 500 reduces it to 500 / 220.
    Drag({10.0f, 10.0f}, {210.0f, 10.0f});
    EXPECT_EQ(content->getHeight(), 500) << "at most max-zoom times the declared height";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
