// The XY pad and the XY parameter pin: placement, jumps and drags, the
// lock rules and the hover overlay of the pad; the pin's glide on an
// injected clock, drags keeping the press offset, resets and its record.
#include "jucecorvanelib/src/widgets/paramEditors/XYPad.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPin.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPinTimer.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

constexpr const char* kPadXY = R"(<multiple_params title="XYPad X" param="1"/><multiple_params title="XYPad Y" param="2"/>)";
constexpr const char* kLock = R"(<multiple_params title="XYPad Lock" param="3"/>)";
// The pin is found by its title, which is the pad's title followed by " Pin". Renaming the pad in
// Make means renaming this too.
constexpr const char* kPin = R"(<smartcomponent title="P Pin" x="0" y="0" w="20" h="20"/>)";
// The overlay is nested inside the pin, not placed beside it in the pad.
constexpr const char* kPinWithHover = R"(<smartcomponent title="P Pin" x="0" y="0" w="20" h="20">)"
                                      R"(<smartcomponent title="P Pin Hover" x="0" y="0" w="20" h="20"/></smartcomponent>)";

class XYPadTest : public ParamEditorTest
{
protected:
    // X 0 and Y 0 put the pin in the bottom left corner, at (0, 80) for the 200 × 100 pad, because
    // Y counts upwards.
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        generator.params[1].value = 0.0f;
        generator.params[2].value = 0.0f;
        generator.params[3].value = 0.0f;
    }
    // Each call clears the root before it builds, so a pad pointer from an earlier call must not
    // be used afterwards.
    XYPad* Make(const std::string& attributes, const std::string& params = kPadXY, const std::string& pin = kPin)
    {
        return BuildNamed<XYPad>(R"(<xypad title="P" x="0" y="0" w="200" h="100" )" + attributes + ">" + params + pin +
                                     "</xypad>",
                                 "P");
    }
    static void Press(XYPad& pad, float x, float y) { pad.mouseDown(MouseAt(pad, x, y, kLeft, x, y)); }
    // The from point is where the press took place. It should match the preceding Press, since the
    // event carries both places.
    static void DragTo(XYPad& pad, float x, float y, float fromX, float fromY)
    {
        pad.mouseDrag(MouseAt(pad, x, y, kLeft, fromX, fromY));
    }
    static void Release(XYPad& pad, float x, float y) { pad.mouseUp(MouseAt(pad, x, y, kLeft, x, y)); }
};

TEST_F(XYPadTest, ThePinFollowsTheParameters)
{
    auto* pad = Make("");
    ASSERT_NE(pad, nullptr) << Error();
    struct Case
    {
        float x, y;
        juce::Point<int> at;
    };
    // The 20 px pin can travel 180 px across and 80 px down in the 200 × 100 pad. Its left edge is
    // x · 180 and its top is (1 - y) · 80, so 0.5 / 0.5 gives (90, 40).
    for (const Case& c : {Case{0, 1, {0, 0}}, Case{1, 0, {180, 80}}, Case{0.5f, 0.5f, {90, 40}}})
    {
        generator.params[1].value = c.x;
        generator.params[2].value = c.y;
        pad->UpdateViewFromModel(2);
        EXPECT_EQ(pad->GetPin()->getPosition(), c.at) << c.x << "," << c.y;
    }
    // The last case left the pin at (90, 40), so its right edge is at 90 + 20 and its middle at 40
    // + 10.
    EXPECT_EQ(pad->GetPopupPosition(), juce::Point<int>(110, 50)) << "middle of the pin's right edge";
}

TEST_F(XYPadTest, APressJumpsThePinToTheMouseAndDragsClampAtTheEdges)
{
    auto* pad = Make("");
    ASSERT_NE(pad, nullptr) << Error();
    // The pin is centred on the mouse, so half its size is taken off first: X is (150 - 10) / 180
    // = 0.7778 and Y is 1 - (30 - 10) / 80 = 0.75.
    Press(*pad, 150, 30);
    EXPECT_NEAR(generator.Value(1), 0.7778f, 1e-4f);
    EXPECT_NEAR(generator.Value(2), 0.75f, 1e-6f);
    EXPECT_FALSE(generator.values.back().notify);
    EXPECT_EQ(pad->GetPin()->getBounds().getCentre(), juce::Point<int>(150, 30));
    DragTo(*pad, -50, 500, 150, 30);
    EXPECT_EQ(generator.Value(1), 0.0f);
    EXPECT_EQ(generator.Value(2), 0.0f);
    DragTo(*pad, 500, -50, 150, 30);
    EXPECT_EQ(generator.Value(1), 1.0f);
    EXPECT_EQ(generator.Value(2), 1.0f) << "Y is 1 at the top";
}

TEST_F(XYPadTest, WithoutJumpOnlyAPressOnThePinDragsIt)
{
    auto* pad = Make(R"(jump-to-mouse="false" force-lock="0")");
    ASSERT_NE(pad, nullptr) << Error();
    // Y 1 moves the pin to the top left corner, where it covers (0, 0) to (20, 20). The first
    // press at (150, 60) misses it and the second at (10, 10) hits its centre.
    generator.params[2].value = 1.0f;
    pad->UpdateViewFromModel(2);
    Press(*pad, 150, 60);
    EXPECT_TRUE(pad->GetPin()->isVisible());
    DragTo(*pad, 160, 70, 150, 60);
    EXPECT_TRUE(generator.values.empty()) << "pressed outside the pin";
    Release(*pad, 160, 70);
    Press(*pad, 10, 10);
    // The pin's corner ends at (90, 40), which is half of the 180 × 80 travel in both directions.
    DragTo(*pad, 100, 50, 10, 10);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.5f);
}

TEST_F(XYPadTest, TheLockRulesShowAndHideThePin)
{
    auto* pad = Make(R"(force-lock="0")", std::string(kPadXY) + kLock);
    ASSERT_NE(pad, nullptr) << Error();
    SmartComponent* pin = pad->GetPin();
    EXPECT_FALSE(pin->isVisible()) << "after loading";
    Press(*pad, 50, 50);
    EXPECT_TRUE(pin->isVisible());
    Release(*pad, 50, 50);
    EXPECT_FALSE(pin->isVisible()) << "Lock 0";
    // The value changes without a view update, so the press and release that follow have to pick
    // it up from the controller.
    generator.params[3].value = 1.0f;
    Press(*pad, 50, 50);
    Release(*pad, 50, 50);
    EXPECT_TRUE(pin->isVisible()) << "Lock 1";
    generator.params[3].value = 0.0f;
    pad->UpdateViewFromModel(3);
    EXPECT_FALSE(pin->isVisible()) << "the Lock parameter changed";
    // The Lock parameter is 0 at this point, so the slot opens the pin regardless of the lock.
    DeclarativeUI::Test::CallSlot<void(int)>(*pad, "OpenOrClosePin", 1);
    EXPECT_TRUE(pin->isVisible());
    DeclarativeUI::Test::CallSlot<void(int)>(*pad, "OpenOrClosePin", 0);
    EXPECT_FALSE(pin->isVisible());
    // The pin is hidden and the Lock parameter is still 0, so only the forced lock can account for
    // the pin being shown again.
    DeclarativeUI::Test::CallSlot<void(int)>(*pad, "ForceLock", 1);
    Release(*pad, 50, 50);
    EXPECT_TRUE(pin->isVisible()) << "force-locked";

    // Parameter 3 is still 0 from the steps above, so the pin stays shown only through the default
    // of force-lock. The rebuild also makes the earlier pad and pin pointers unusable.
    auto* defaultPad = Make("", std::string(kPadXY) + kLock);
    ASSERT_NE(defaultPad, nullptr) << Error();
    Press(*defaultPad, 50, 50);
    Release(*defaultPad, 50, 50);
    EXPECT_TRUE(defaultPad->GetPin()->isVisible()) << "force-lock defaults to 1";
}

TEST_F(XYPadTest, WithoutALockParameterThePinStaysShown)
{
    auto* pad = Make(R"(force-lock="0")");
    ASSERT_NE(pad, nullptr) << Error();
    EXPECT_FALSE(pad->GetPin()->isVisible());
    // Loading with force-lock 0 hides the pin even without a Lock parameter. Setting the same
    // value through the slot brings it back, and from then on a release no longer hides it.
    DeclarativeUI::Test::CallSlot<void(int)>(*pad, "ForceLock", 0);
    EXPECT_TRUE(pad->GetPin()->isVisible());
    Press(*pad, 50, 50);
    Release(*pad, 50, 50);
    EXPECT_TRUE(pad->GetPin()->isVisible());
}

TEST_F(XYPadTest, TheHoverOverlayShowsWhileTheMouseIsOverThePin)
{
    auto* plain = Make("");
    ASSERT_NE(plain, nullptr) << Error();
    // A missing overlay is only logged and the pad is still built, unlike a missing pin, which
    // fails the build.
    EXPECT_TRUE(log.Contains("XYPad P has no hovered pin overlay, if you want to add one, put a smartcomponent "
                             "called \"P Pin Hover\""));
    auto* pad = Make("", kPadXY, kPinWithHover);
    ASSERT_NE(pad, nullptr) << Error();
    SmartComponent* overlay = pad->GetHoverOverlay();
    ASSERT_NE(overlay, nullptr);
    pad->UpdateViewFromModel(1); // pin at (0, 80)
    // The pin covers (0, 80) to (20, 100), so this is its centre. The next move, to (100, 50), is
    // well clear of it.
    pad->mouseMove(MouseAt(*pad, 10, 90));
    EXPECT_TRUE(pad->IsPinHovered());
    EXPECT_TRUE(overlay->isVisible());
    pad->mouseMove(MouseAt(*pad, 100, 50));
    EXPECT_FALSE(pad->IsPinHovered());
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(XYPadTest, MissingParametersOrPinStopTheBuild)
{
    EXPECT_THAT(FailureOf(R"(<xypad title="P" x="0" y="0" w="200" h="100" param="1"/>)"),
                HasSubstr("XYPad P: needs to have at least X and Y params."));
    // Both parameters are present here, so the build gets past the parameter check and fails on
    // the pin.
    EXPECT_THAT(FailureOf(std::string(R"(<xypad title="P" x="0" y="0" w="200" h="100">)") + kPadXY + "</xypad>"),
                HasSubstr("XYPad P: needs to have a Pin smartcomponent called \"P Pin\" inside it."));
}

TEST_F(XYPadTest, AnAreaNoLargerThanItsPinReadsZero)
{
    // The pad and the pin are both 20 px, which leaves a travel of 0. The position then reads as 0
    // instead of being divided by zero: X is 0, and Y is 1 - 0 because it is flipped.
    auto* pad = BuildNamed<XYPad>(std::string(R"(<xypad title="P" x="0" y="0" w="20" h="20">)") + kPadXY + kPin +
                                      "</xypad>",
                                  "P");
    ASSERT_NE(pad, nullptr) << Error();
    Press(*pad, 15, 5);
    EXPECT_EQ(generator.Value(1), 0.0f);
    EXPECT_EQ(generator.Value(2), 1.0f) << "1 minus 0";
}

class XYPinTest : public ParamEditorTest
{
protected:
    // X 0 and Y 1 place the pin at the top left corner of its area. The defaults stand for a
    // different place, (45, 20), so a reset is visible in the position too.
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        generator.params[1].value = 0.0f;
        generator.params[2].value = 1.0f;
        generator.params[1].defaultValue = 0.25f;
        generator.params[2].defaultValue = 0.75f;
    }
    // The pin moves within its parent "Area" of 200 × 100, which gives the same 180 × 80 travel as
    // in the pad tests.
    XYParameterPin* Make(const std::string& attributes)
    {
        auto* pin = BuildNamed<XYParameterPin>(
            R"(<smartcomponent title="Area" x="0" y="0" w="200" h="100"><xyparameterpin title="Q" x="0" y="0" w="20" h="20" )" +
                attributes + R"(><multiple_params param="1"/><multiple_params param="2"/></xyparameterpin></smartcomponent>)",
            "Q");
        // The clock counts in nanoseconds, hence the factor of a million. It reads nowMs at each
        // call, so a test moves time on by adding to that field. The fixture must outlive the
        // pin's use of the clock.
        if (pin != nullptr)
            pin->SetClock([this] { return nowMs * 1000000; });
        return pin;
    }
    // Both values change but only parameter 1 is reported. The pin has to read both on a single
    // update, otherwise it would move along one axis only.
    void MoveTo(XYParameterPin& pin, float x, float y)
    {
        generator.params[1].value = x;
        generator.params[2].value = y;
        pin.UpdateViewFromModel(1);
    }
    std::int64_t nowMs = 1000;
};

TEST_F(XYPinTest, AParameterChangeGlidesInStepsAndLandsOnTheTarget)
{
    auto* pin = Make(R"(time-ms="200")");
    ASSERT_NE(pin, nullptr) << Error();
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(0, 0)) << "the first placement is immediate";
    MoveTo(*pin, 1.0f, 0.0f);
    EXPECT_TRUE(pin->IsGliding());
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(0, 0));
    ASSERT_NE(pin->GetGlideTimer(), nullptr);
    EXPECT_EQ(pin->GetGlideTimer()->getTimerInterval(), 20);
    // After 20 of 200 ms a tenth of the way is done: 180 / 10 = 18 and 80 / 10 = 8. The timer
    // callback is called by hand, so the test needs no message loop.
    nowMs += 20;
    pin->GetGlideTimer()->timerCallback();
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(18, 8));
    // One late callback covers 170 ms. The position follows the elapsed time, not the number of
    // ticks: 190 / 200 = 0.95, which gives 171 and 76.
    nowMs += 170;
    pin->GetGlideTimer()->timerCallback();
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(171, 76));
    EXPECT_TRUE(pin->IsGliding());
    nowMs += 10;
    pin->GetGlideTimer()->timerCallback();
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(180, 80));
    EXPECT_FALSE(pin->IsGliding());
}

TEST_F(XYPinTest, ATimeOfZeroOrBelowNeverGlides)
{
    // The empty string leaves the attribute out, which shows that gliding is off by default.
    for (const char* time : {R"(time-ms="0")", R"(time-ms="-5")", ""})
    {
        auto* pin = Make(time);
        ASSERT_NE(pin, nullptr) << Error();
        MoveTo(*pin, 1.0f, 0.0f);
        EXPECT_FALSE(pin->IsGliding()) << time;
        EXPECT_EQ(pin->getPosition(), juce::Point<int>(180, 80)) << time;
    }
}

TEST_F(XYPinTest, ADragKeepsThePressOffset)
{
    auto* pin = Make("");
    ASSERT_NE(pin, nullptr) << Error();
    pin->mouseDown(MouseAt(*pin, 5, 5, kLeft, 5, 5));
    // The pin was grabbed 5 px inside its corner, so the corner lands at (95 - 5, 45 - 5) = (90,
    // 40), half of the travel. Centring the pin on the mouse, as the pad does, would give (85,
    // 35).
    pin->mouseDrag(MouseAt(*pin, 95, 45, kLeft, 5, 5));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.5f);
    EXPECT_FALSE(generator.values.back().notify);
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(90, 40));
}

TEST_F(XYPinTest, ADoubleClickResetsUnlessTheParameterIsBeingAssigned)
{
    auto* pin = Make("");
    ASSERT_NE(pin, nullptr) << Error();
    // Learn mode is on for parameter 1 alone, yet the double click must leave both parameters
    // untouched.
    pin->GetMidiAssignable(1).SetAssignable(0, true);
    pin->GetMidiAssignable(1).SetMidiLearnMode(true);
    pin->mouseDoubleClick(MouseAt(*pin, 5, 5, kLeft));
    EXPECT_TRUE(generator.values.empty());
    pin->GetMidiAssignable(1).SetMidiLearnMode(false);
    pin->mouseDoubleClick(MouseAt(*pin, 5, 5, kLeft));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.25f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.75f);
    // The defaults 0.25 and 0.75 give 0.25 · 180 = 45 and (1 - 0.75) · 80 = 20.
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(45, 20));
    std::vector<DeclarativeUI::ParamInfo> records;
    pin->AppendParamInfo(records);
    ASSERT_FALSE(records.empty());
    // Both values share one text with three decimals, and the separate value field stays empty.
    EXPECT_EQ(records.back().text, "X:0.250, Y:0.750");
    EXPECT_TRUE(records.back().value.empty());
}

TEST_F(XYPinTest, TheParentsDoubleClickResetsOnlyWhenAsked)
{
    auto* ignoring = Make("");
    ASSERT_NE(ignoring, nullptr) << Error();
    auto* area = Find("Area");
    // The event goes to the surrounding area, not to the pin, at a place the pin does not cover.
    area->mouseDoubleClick(MouseAt(*area, 100, 50, kLeft));
    EXPECT_TRUE(generator.values.empty());

    auto* pin = Make(R"(reset-from-parent="1")");
    ASSERT_NE(pin, nullptr) << Error();
    // Make has rebuilt the components, so the area has to be looked up again.
    area = Find("Area");
    area->mouseDoubleClick(MouseAt(*area, 100, 50, kLeft));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.25f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.75f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
