// The curve editors' pieces on their own: the draggable point (hover
// growth, fine drag, clamping, its look painted into images), the tension
// handle's drag scale and double click, and the randomness marker's wedges.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/RandomnessMarker.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::MakeMouseEvent;
using DeclarativeUI::MouseState;

/** A 200 × 100 editor that records what its points report. */
class PointOwner : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    // The size matters: the points' reported positions are limited to 0..200 and 0..100.
    PointOwner() : SmartComponent("owner") { setSize(200, 100); }
    void OnPointDragged(DraggablePoint&, int index, juce::Point<int> position, const juce::MouseEvent&) override
    {
        // The position goes to last and not into the text, so a test can compare the order of
        // calls and the coordinates separately.
        calls.push_back("drag " + std::to_string(index));
        last = position;
    }
    void OnPointMouseDown(DraggablePoint&, int index, juce::Point<int> position, const juce::MouseEvent&) override
    {
        calls.push_back("down " + std::to_string(index));
        last = position;
    }
    std::vector<std::string> calls;
    juce::Point<int> last;
};

// Drives a real point without a window or a running timer: events are built by hand, animation
// steps are called directly, and the look is judged from pixels of an offscreen image. Call
// MakePoint first, since the other helpers dereference the point.
class DraggablePointTest : public ::testing::Test
{
protected:
    /** A point of the given side centred at (x, y) in the owner. */
    DraggablePoint& MakePoint(int side = 64, int x = 50, int y = 50)
    {
        point = std::make_unique<DraggablePoint>("Point 0", &owner, 0, x, y);
        owner.addAndMakeVisible(*point);
        // The size is set before the centre because the top left corner is computed from it: side
        // 64 centred on 50 puts the left edge at 18.
        point->setSize(side, side);
        point->SetCenterPosition(static_cast<float>(x), static_cast<float>(y));
        return *point;
    }
    juce::MouseEvent At(float x, float y, float downX, float downY, int mods = 0)
    {
        // Both positions are in the point's own coordinates. The press position travels with the
        // event, so a drag can be simulated by its start and end alone.
        return MakeMouseEvent(MouseState{x, y, point.get(), downX, downY, mods});
    }
    juce::Image Paint()
    {
        // The image starts out transparent, so an alpha read back is what the point itself
        // painted.
        juce::Image image(juce::Image::ARGB, point->getWidth(), point->getHeight(), true);
        juce::Graphics g(image);
        point->paintEntireComponent(g, false);
        return image;
    }
    void Apply(const std::string& attributes)
    {
        const XmlText xml("<editor " + attributes + "/>");
        // The attributes are read into the owner's record and then copied to the point's look;
        // without the second call the point would keep its old look.
        DraggablePoint::GetDraggablePointAttribute(owner.pointAttributes, xml.Root(), fixture.Context());
        point->ApplyPointAttributes(owner.pointAttributes);
    }

    BuilderFixture fixture;
    PointOwner owner;
    // Declared after the owner, so it is destroyed first, while its parent and the owner it
    // reports to still exist.
    std::unique_ptr<DraggablePoint> point;
};

TEST_F(DraggablePointTest, HoverGrowsInTwentyMillisecondStepsThenStops)
{
    DraggablePoint& p = MakePoint();
    // The resting diameter is 0.4 of the side of 64; the hovered one, 38.4, is 0.6 of it.
    EXPECT_FLOAT_EQ(p.GetDiameter(), 25.6f);
    p.mouseEnter(At(32, 32, 32, 32));
    EXPECT_TRUE(p.IsAnimating());
    for (int i = 0; i < 12; ++i)
        p.timerCallback();
    // Twelve steps add 12 pixels, one per step. Compared with a tolerance because the rounding of
    // the steps adds up.
    EXPECT_NEAR(p.GetDiameter(), 37.6f, 1e-4f);
    EXPECT_TRUE(p.IsAnimating());
    p.timerCallback();
    // A full thirteenth step would reach 38.6; the growth is capped at 38.4 and the animation ends
    // there.
    EXPECT_FLOAT_EQ(p.GetDiameter(), 38.4f);
    EXPECT_FALSE(p.IsAnimating());
}

TEST_F(DraggablePointTest, LeavingDuringTheGrowthFinishesItThenShrinksBack)
{
    DraggablePoint& p = MakePoint();
    p.mouseEnter(At(32, 32, 32, 32));
    p.timerCallback();
    // Leaves after one step, when the point has barely grown. The exit does not turn the growth
    // round at once, so the largest diameter seen is still the full 38.4.
    p.mouseExit(At(90, 32, 32, 32));
    float largest = 0.0f;
    // The limit of 100 keeps an animation that never ends from hanging the test; the last check
    // would then fail.
    for (int i = 0; i < 100 && p.IsAnimating(); ++i)
    {
        p.timerCallback();
        largest = std::max(largest, p.GetDiameter());
    }
    EXPECT_FLOAT_EQ(largest, 38.4f);
    EXPECT_FLOAT_EQ(p.GetDiameter(), 25.6f);
    EXPECT_FALSE(p.IsAnimating());
}

TEST_F(DraggablePointTest, CtrlDragFollowsAQuarterAndPositionsStayInsideTheOwner)
{
    DraggablePoint& p = MakePoint(26, 50, 50);
    p.mouseDown(At(13, 13, 13, 13));
    // Local (13, 13) is the middle of a point of side 26, so the press reports the centre itself.
    EXPECT_EQ(owner.last, juce::Point<int>(50, 50));
    // The pointer moves 40 pixels; with the modifier a quarter of that counts, 50 + 10 = 60.
    p.mouseDrag(At(53, 13, 13, 13, juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(owner.last, juce::Point<int>(60, 50));
    // 450 pixels to the right would give 500, limited to the owner's width of 200. The distance is
    // counted from the press, so the earlier fine drag leaves no offset.
    p.mouseDrag(At(463, 13, 13, 13));
    EXPECT_EQ(owner.last, juce::Point<int>(200, 50));
    // Back at the press x gives 50 again, while 313 pixels upwards is limited to 0.
    p.mouseDrag(At(13, -300, 13, 13));
    EXPECT_EQ(owner.last, juce::Point<int>(50, 0));
    EXPECT_EQ(p.getBounds().getCentre(), juce::Point<int>(50, 50)) << "the owner moves the point, not the drag";
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"down 0", "drag 0", "drag 0", "drag 0"}));
}

TEST_F(DraggablePointTest, UnfilledFillAlphaDependsOnlyOnHover)
{
    DraggablePoint& p = MakePoint();
    Apply("pt-color=\"FFFFFFFF\" pt-fill-color=\"20FF0000\"");
    // The fill colour's own alpha, 0x20 = 32, plays no part: 76 is about 0.3 of 255 and the
    // hovered 153 is 0.6 of it.
    EXPECT_EQ(Paint().getPixelAt(32, 32).getAlpha(), 76);
    p.mouseEnter(At(32, 32, 32, 32));
    EXPECT_EQ(Paint().getPixelAt(32, 32).getAlpha(), 153);
    EXPECT_NEAR(Paint().getPixelAt(32, 32).getRed(), 255, 3) << "premultiplied pixels read back";
}

TEST_F(DraggablePointTest, UnknownShapeKeepsTheCircleAndAbsentFillTakesThePointColour)
{
    MakePoint();
    Apply("pt-shape=\"hexagon\" pt-color=\"FF00FF00\"");
    // An unknown name leaves shape 0, the circle, both in the parsed record and in the look
    // applied to the point.
    EXPECT_EQ(owner.pointAttributes.shape, 0);
    EXPECT_EQ(point->look.shape, 0);
    const juce::Colour centre = Paint().getPixelAt(32, 32);
    EXPECT_EQ(centre.getAlpha(), 76);
    // No fill colour was given, so the green has to come from pt-color.
    EXPECT_NEAR(centre.getGreen(), 255, 3);
    EXPECT_EQ(centre.getRed(), 0);
    EXPECT_EQ(Paint().getPixelAt(2, 2).getAlpha(), 0) << "a circle leaves the corners empty";

    Apply("pt-shape=\"square\"");
    EXPECT_EQ(point->look.shape, 1);
    // Pixel (20, 20) is about 16 pixels from the centre, beyond the circle's radius of 12.8, so
    // paint there shows that the shape really changed.
    EXPECT_GT(Paint().getPixelAt(20, 20).getAlpha(), 0) << "the square reaches its corners";
}

TEST_F(DraggablePointTest, ShownOnlyOnHoverDrawsNothingButStillTakesTheMouse)
{
    DraggablePoint& p = MakePoint();
    Apply("display-pt-on-hover=\"1\" pt-color=\"FFFFFFFF\"");
    const juce::Image image = Paint();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
    // Invisible is not absent: the point must still be hit, or it could not be hovered to make it
    // appear.
    EXPECT_TRUE(p.hitTest(32, 32));
    p.mouseDown(At(32, 32, 32, 32));
    EXPECT_EQ(owner.calls, std::vector<std::string>{"down 0"});
}

TEST_F(DraggablePointTest, CircledPointDrawsARingInTheOutlineColourAtSixTenthsAlpha)
{
    MakePoint();
    Apply("circled-pt=\"1\" pt-color=\"FFFFFFFF\"");
    const juce::Image image = Paint();
    // s = 64 / 26: the ring's diameter is 23.4 s = 57.6, centred at 32.
    const juce::Colour ring = image.getPixelAt(3, 32);
    // The ring's radius is 28.8, so its left edge lies at 32 - 28.8 = 3.2, inside pixel 3. 153 is
    // 0.6 of 255.
    EXPECT_EQ(ring.getAlpha(), 153);
    EXPECT_NEAR(ring.getRed(), 255, 3);
    EXPECT_EQ(image.getPixelAt(0, 32).getAlpha(), 0);
    // The handle begins at 32 - 12.8 = 19.2, so pixel 8 lies in the gap.
    EXPECT_EQ(image.getPixelAt(8, 32).getAlpha(), 0) << "between the ring and the handle";
}

TEST_F(DraggablePointTest, CentringTruncatesBothHalvesOfTheWidth)
{
    DraggablePoint& p = MakePoint(26);
    p.SetCenterPosition(10.7f, 20.2f);
    // 10.7 - 13 = -2.3 is cut towards zero to -2, where rounding down would give -3; 20.2 - 13 =
    // 7.2 becomes 7.
    EXPECT_EQ(p.getBounds(), juce::Rectangle<int>(-2, 7, 26, 26));
    // Each of these calls moves one axis and leaves the other; together they give 40 - 13 = 27 and
    // 41 - 13 = 28.
    p.SetCenterX(40);
    p.SetCenterY(41);
    EXPECT_EQ(p.getBounds(), juce::Rectangle<int>(27, 28, 26, 26));
}

/** Points at fixed heights; records the handle's calls in order. */
class SegmentOwner : public BendableSegment::Owner
{
public:
    // The array access is unchecked, so the index has to stay within the three heights.
    int GetPointY(int pointIndex) override { return pointY[static_cast<std::size_t>(pointIndex)]; }
    // Recorded so that an unexpected write shows up as an extra entry in the compared list.
    void WriteTension(int index) override { calls.push_back("write " + std::to_string(index)); }
    void OnTensionChanged(int index) override { calls.push_back("changed " + std::to_string(index)); }
    void UpdateSegment(int index) override { calls.push_back("update " + std::to_string(index)); }
    void OnTensionReset(int index, bool flag) override
    {
        calls.push_back("reset " + std::to_string(index) + (flag ? " true" : " false"));
    }
    void OnSegmentDragged(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) override {}

    // Screen heights grow downwards: 80 to 20 is a rising segment and 20 to 80 a falling one.
    std::array<int, 3> pointY{80, 20, 80};
    std::vector<std::string> calls;
};

TEST(BendableSegments, DragScaleIsExponentialFineTenfoldAndClamped)
{
    struct Case
    {
        const char* name;
        float start;
        int firstY;
        int secondY;
        int distance;
        bool fine;
        float expected;
    };
    // From a straight segment the result is exp(distance / 50) - 1, so 50 pixels up on a rising
    // one gives exp(-1) - 1 = -0.63. Fine dragging counts a tenth of the distance. A falling
    // segment flips the sign: exp(1) - 1 = 1.72, which is clamped to 0.95.
    const Case cases[] = {
        {"rising, coarse", 0.0f, 80, 20, -50, false, std::exp(-1.0f) - 1.0f},
        {"rising, fine", 0.0f, 80, 20, -50, true, std::exp(-0.1f) - 1.0f},
        {"falling, clamped", 0.0f, 20, 80, -50, false, 0.95f},
        {"no movement", 0.3f, 80, 20, 0, false, 0.3f},
    };
    for (const Case& c : cases)
    {
        SegmentOwner owner;
        // Segment 0 is given its two end heights here; the third height is a filler.
        owner.pointY = {c.firstY, c.secondY, 0};
        BendableSegment segment("seg", &owner, 0);
        segment.SetTension(c.start);
        segment.DragTension(c.distance, c.fine);
        EXPECT_NEAR(segment.GetTension(), c.expected, 1e-4f) << c.name;
    }
}

TEST(BendableSegments, DoubleClickStraightensAndTellsTheOwnerInOrder)
{
    SegmentOwner owner;
    BendableSegment segment("seg", &owner, 1);
    // The second start value is already straight; the owner must be told all the same, with the
    // same three calls.
    for (const float start : {0.5f, 0.0f})
    {
        owner.calls.clear();
        segment.SetTension(start);
        segment.mouseDoubleClick(MakeMouseEvent(MouseState{5, 5, &segment, 5, 5, 0}));
        EXPECT_EQ(segment.GetTension(), 0.0f);
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"changed 1", "update 1", "reset 1 true"})) << start;
    }
}

TEST(BendableSegments, PressAndReleaseGoThroughThePointerControl)
{
    SegmentOwner owner;
    BendableSegment segment("seg", &owner, 0);
    RecordingPointer pointer;
    segment.mouseDown(MakeMouseEvent(MouseState{13, 19, &segment, 13, 19, juce::ModifierKeys::leftButtonModifier}));
    // The event carries both the release at y = 60 and the press at y = 19. The pointer is put
    // back where it was pressed.
    segment.mouseUp(MakeMouseEvent(MouseState{13, 60, &segment, 13, 19, 0}));
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"unbounded on", "restore 13,19"}));
}

juce::Image PaintMarker(RandomnessMarker& marker)
{
    // Painted on a transparent image of the marker's own size, so pixel coordinates are marker
    // coordinates.
    juce::Image image(juce::Image::ARGB, marker.getWidth(), marker.getHeight(), true);
    juce::Graphics g(image);
    marker.paintEntireComponent(g, false);
    return image;
}

TEST(RandomnessMarkers, WedgesAppearBeyondThePointAndFadeFromItsAlpha)
{
    RandomnessMarker marker("marker", 0, 50, 100);
    marker.setSize(100, 200);
    marker.pointSize = 4;
    // The wedge reaches 200 * 0.02 = 4 pixels, no further than the point itself, so nothing may be
    // drawn.
    marker.randomY = 0.02f; // H·random y = 4 = the point size
    const juce::Image none = PaintMarker(marker);
    for (int y = 0; y < none.getHeight(); ++y)
        for (int x = 0; x < none.getWidth(); ++x)
            ASSERT_EQ(none.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;

    marker.randomY = 1.0f;
    // Just above the point's circle, three pixels from the centre of a
    // gradient 100 pixels long.
    marker.highlighted = true;
    // Highlighted, the fade starts at about half opacity; otherwise at about 0.3, which is 76. The
    // tolerance allows for the little that has already faded this close to the centre.
    EXPECT_NEAR(PaintMarker(marker).getPixelAt(49, 96).getAlpha(), 128, 6);
    marker.highlighted = false;
    const juce::Image plain = PaintMarker(marker);
    EXPECT_NEAR(plain.getPixelAt(49, 96).getAlpha(), 76, 6);
    // Rows 96 and 103 have their middles 3.5 pixels above and below the centre line y = 100, so
    // equal alphas mean a symmetric pair.
    EXPECT_NEAR(plain.getPixelAt(49, 103).getAlpha(), 76, 6) << "mirrored below";
    // This test sets the vertical randomness alone, so nothing may show to the side of the point.
    EXPECT_EQ(plain.getPixelAt(10, 100).getAlpha(), 0) << "no horizontal spread";
    // Both start as true, so the false values checked below must come from the marker.
    bool clicks = true;
    bool childClicks = true;
    marker.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(childClicks);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
