// The knob's geometry, hit test and mouse zones.
#include "jucecorvanelib/src/widgets/sliders/views/tests/KnobTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using KnobMouse = KnobTest;

bool HasCursor(juce::Component& component, juce::MouseCursor::StandardCursorType type)
{
    // Two cursors compare equal when they stand for the same standard type, so a newly made one
    // serves as the expected value.
    return component.getMouseCursor() == juce::MouseCursor(type);
}

TEST_F(KnobMouse, MarkerBoundsSitOnTheRingAtFourFifthsOfTheRadius)
{
    const auto knob = Create(R"(<softknob param="1"/>)");
    // Value 0.5 points straight up. Four fifths of the radius of 50 is 40, the middle of a ring
    // 0.4 thick, so the marker's centre is (50, 10) and a box of 10 starts at (45, 5).
    const juce::Rectangle<float> bounds = knob->GetValueMarkerBounds(0.5f, 10.0f);
    EXPECT_NEAR(bounds.getX(), 45.0f, 1e-4f);
    EXPECT_NEAR(bounds.getY(), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bounds.getWidth(), 10.0f);
    EXPECT_EQ(knob->GetValueMarkerBounds(2.0f, 10.0f), knob->GetValueMarkerBounds(1.0f, 10.0f)) << "clamped";
}

TEST_F(KnobMouse, HitTestRadiusUsesTheSmallerHalfAndWholePixels)
{
    // The bounds are 100 by 60, so the smaller half is 30 and the hit radius 0.5 * 30 = 15 pixels
    // around (50, 30).
    const auto knob = Create(R"(<softknob param="1" hittest-radius="0.5"/>)", 100, 60);
    EXPECT_TRUE(knob->hitTest(50 + 15, 30));
    EXPECT_FALSE(knob->hitTest(50 + 16, 30));
    EXPECT_TRUE(knob->hitTest(50 + 11, 30 + 11)) << "15.56 rounds down to 15";
}

TEST_F(KnobMouse, HitTestIsTheCircleAndTheFeaturesUnlessAlphaHitTestIsOff)
{
    const auto knob = Create(R"(<softknob param="1" hittest-radius="1"/>)");
    auto feature = std::make_unique<ScriptedFeature>("handle");
    // The reference is taken before the move. It stays valid because moving the unique_ptr passes
    // on ownership without moving the feature.
    ScriptedFeature& handle = *feature;
    knob->AddFeature(std::move(feature));
    struct Case
    {
        int x, y;
        bool featureHits;
        bool expected;
    };
    // The point (50, 20) is 30 pixels from the centre, inside the circle of 50, and (2, 2) is
    // about 68 away. A hit needs both the circle and the feature, so either one alone fails.
    for (const Case& c : {Case{50, 20, true, true}, Case{50, 20, false, false}, Case{2, 2, true, false}})
    {
        handle.hit = c.featureHits;
        EXPECT_EQ(knob->hitTest(c.x, c.y), c.expected) << c.x << "," << c.y << " feature " << c.featureHits;
    }

    // From here the three reasons to refuse a hit all apply at once, and the switch must override
    // each of them.
    knob->SetIgnoreAlphaHit(true);
    knob->setInterceptsMouseClicks(false, false);
    handle.hit = false;
    EXPECT_TRUE(knob->hitTest(2, 2)) << "a corner outside the circle, off the handle, not intercepting";
}

TEST_F(KnobMouse, ZonesSplitAtTheMiddleOfTheGap)
{
    const auto knob = Create(R"(<softknob param="1" center-color="0xFF0000FF"/>)");
    std::vector<std::string> log;
    auto feature = std::make_unique<ScriptedFeature>("f", &log);
    feature->redirectTo = 2;
    ScriptedFeature& claims = *feature;
    knob->AddFeature(std::move(feature));

    // The ring's inner edge is at 0.6 * 50 = 30 pixels and the disc's edge at 0.54 * 50 = 27, so
    // the zones meet at 28.5: 29 pixels from the centre is ring, 28 is disc.
    knob->mouseMove(MouseAt(*knob, 50.0f, 50.0f - 29.0f));
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::Ring);
    EXPECT_EQ(knob->mLastMouseParamId, 2);
    EXPECT_TRUE(HasCursor(*knob, juce::MouseCursor::UpDownResizeCursor));
    EXPECT_TRUE(knob->IsFeatureHovered());

    knob->mouseMove(MouseAt(*knob, 50.0f, 50.0f - 28.0f));
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::Center);
    // On the disc the feature's redirection to parameter 2 no longer counts, and the knob's own
    // parameter is back.
    EXPECT_EQ(knob->mLastMouseParamId, 1);
    EXPECT_TRUE(HasCursor(*knob, juce::MouseCursor::NormalCursor));

    // At 40 pixels the distance alone would mean the ring, but straight down lies in the arc's
    // opening, and that belongs to the centre zone.
    knob->mouseMove(MouseAt(*knob, 50.0f, 50.0f + 40.0f));
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::Center) << "below the arc's opening";

    // The moves above may have written to the log, and only the press is of interest now.
    log.clear();
    int id = 1;
    knob->ComposedHandleMouseEvent(ISlider::kPress, MouseAt(*knob, 50.0f, 90.0f), id);
    EXPECT_TRUE(log.empty()) << "a press on the disc is not offered to the features";
    EXPECT_EQ(id, 1);

    knob->mouseExit(MouseAt(*knob, 50.0f, 90.0f));
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::None);
    EXPECT_TRUE(HasCursor(*knob, juce::MouseCursor::NormalCursor));

    // With -1 the feature claims nothing. The same point that was ring before now gives no zone,
    // and the last parameter returns to the knob's own.
    claims.redirectTo = -1;
    knob->mouseMove(MouseAt(*knob, 50.0f, 50.0f - 29.0f));
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::None) << "no feature claims the move";
    EXPECT_EQ(knob->mLastMouseParamId, 1);
}

TEST_F(KnobMouse, FeaturesInterceptCenterOffersDiscPressesToFeatures)
{
    const auto knob = Create(R"(<softknob param="1" center-color="0xFF0000FF" features-intercept-center="1"/>)");
    std::vector<std::string> log;
    auto feature = std::make_unique<ScriptedFeature>("f", &log);
    feature->redirectTo = 2;
    knob->AddFeature(std::move(feature));
    knob->mouseMove(MouseAt(*knob, 50.0f, 50.0f));
    // Makes sure the press below really falls on the disc, where features are left out unless the
    // attribute is set.
    ASSERT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::Center);
    log.clear();
    int id = 1;
    knob->ComposedHandleMouseEvent(ISlider::kPress, MouseAt(*knob, 50.0f, 50.0f), id);
    EXPECT_EQ(log, std::vector<std::string>{"f:mouse0"});
}

TEST_F(KnobMouse, WithoutCentreColourThereAreNoZones)
{
    const auto knob = Create(R"(<softknob param="1"/>)");
    // The pointer is over the ring, but the split into ring and disc applies only to a knob with a
    // centre colour. The features then handle the mouse everywhere.
    MoveToRing(*knob);
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::None);
    EXPECT_TRUE(knob->FeaturesHandleMouse());
}

TEST_F(KnobMouse, HoverAnimationInterpolatesTheRadius)
{
    const auto knob = Create(R"(<softknob param="1" hover-animation="1" hover-radius="1.1"/>)");
    // Set directly, so that no running animation is needed. Halfway between the plain factor 1 and
    // 1.1 is 1.05, which gives 52.5 pixels.
    knob->mHoverAmount = 0.5f;
    EXPECT_NEAR(knob->GetGeometry().radius, 1.05f * 50.0f, 1e-4f);
    knob->mHoverAmount = 0.0f;
    EXPECT_NEAR(knob->GetGeometry().radius, 50.0f, 1e-4f);
}

TEST_F(KnobMouse, HoverValuesApplyWhileDragged)
{
    const auto knob = Create(R"(<softknob param="1" hover-radius="0.8"/>)");
    // No mouse move is sent: the drag flag alone selects the hover radius, 0.8 * 50 = 40, so the
    // look holds when a drag leaves the knob.
    knob->mMouseDragged = true;
    EXPECT_NEAR(knob->GetGeometry().radius, 40.0f, 1e-4f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
