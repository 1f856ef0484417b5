// The joystick: its frame grid (plain and turned), frame counts, drags of
// both parameters, resets, value texts and its press notification.
#include "jucecorvanelib/src/widgets/generalSliders/Joystick.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

// Tests a pad whose horizontal position is parameter 1 and vertical position parameter 2. SetUp
// writes strips in which frame i has red value i, so a painted pixel gives the frame number
// directly. The tests put values in the generator's table, send mouse events or a model update,
// and compare the frame, the texts or the recorded writes and gestures.
constexpr const char* kXY = R"(<multiple_params param="1"/><multiple_params param="2"/>)";

class JoystickTest : public GeneralSliderTest
{
protected:
    void SetUp() override
    {
        GeneralSliderTest::SetUp();
        Write("pad_9.zstr", NumberedStrip(9));
        Write("pad_16.zstr", NumberedStrip(16));
        // Without a number after an underscore, this name gives no frame count, which the image-nb
        // cases need.
        Write("pad.zstr", NumberedStrip(16));
        // Both parameters start in the middle, so a drag can show movement in either direction
        // without meeting the end of the range.
        generator.params[1].value = 0.5f;
        generator.params[2].value = 0.5f;
    }
    Joystick* Make(const std::string& attributes)
    {
        return BuildOne<Joystick>("joystick", attributes, 100, 100, kXY);
    }
};

TEST_F(JoystickTest, FramesRunRowByRowFromTheTop)
{
    auto* plain = Make(R"(image="pad_9.zstr")");
    ASSERT_NE(plain, nullptr) << Error();
    struct Case
    {
        float x, y;
        int frame;
    };
    // Nine frames form a 3 by 3 grid numbered from 1, with y = 1 as the top row: (1, 1) is row 0,
    // column 2, so 0 * 3 + 2 + 1 = 3, and (0, 0) is 2 * 3 + 0 + 1 = 7.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 3}, Case{0.5f, 0.5f, 5}, Case{0, 0, 7}, Case{1, 0, 9}})
        EXPECT_EQ(plain->GetFrameIndex(c.x, c.y), c.frame) << c.x << "," << c.y;
    generator.params[1].value = 1.0f;
    generator.params[2].value = 1.0f;
    // An update for parameter 1 has to pick up parameter 2 as well: with y still at 0.5 the frame
    // would be 6, not 3.
    plain->UpdateViewFromModel(1);
    EXPECT_EQ(plain->GetCurrentFrame(), 3);
    EXPECT_EQ(Paint(*plain).getPixelAt(50, 50).getRed(), 3);

    auto* turned = Make(R"(image="pad_9.zstr" rotate="1")");
    ASSERT_NE(turned, nullptr) << Error();
    EXPECT_EQ(turned->GetFrameIndex(0.5f, 0.5f), 5);
    // On the plain grid this point is frame 6, the middle of the right column; turned, it lands on
    // the top right corner. The centre stays frame 5.
    EXPECT_EQ(turned->GetFrameIndex(1.0f, 0.5f), 3);
}

TEST_F(JoystickTest, FrameCountFromTheNameOrTheAttribute)
{
    auto* named = Make(R"(image="pad_16.zstr")");
    ASSERT_NE(named, nullptr) << Error();
    EXPECT_EQ(named->GetFrameCount(), 16);
    auto* counted = Make(R"(image="pad.zstr" image-nb="16")");
    ASSERT_NE(counted, nullptr) << Error();
    EXPECT_EQ(counted->GetFrameCount(), 16);
    EXPECT_EQ(Make(R"(image="pad.zstr")"), nullptr);
    EXPECT_THAT(Message(), HasSubstr("Attribute (image-nb) required not defined"));
}

TEST_F(JoystickTest, DragsMoveBothParametersAndFineDragsAreSixteenTimesFiner)
{
    auto* pad = Make(R"(image="pad_9.zstr")");
    ASSERT_NE(pad, nullptr) << Error();
    // 25 px up gives 25 / 250 = 0.1, and a sixteenth of that, 0.00625, in fine mode. Unlike on the
    // double slider, the right button is fine here too.
    for (const auto& [mods, step] : {std::pair<int, float>{kLeft, 0.1f}, {kLeft | kCtrl, 0.00625f}, {kRight, 0.00625f}})
    {
        generator.params[2].value = 0.5f;
        pad->mouseDown(MouseAt(*pad, 50, 50, mods, 50, 50));
        // A drag event at the press position must leave the value alone, so the press itself
        // causes no jump.
        pad->mouseDrag(MouseAt(*pad, 50, 50, mods, 50, 50));
        EXPECT_FLOAT_EQ(generator.Value(2), 0.5f) << "no movement";
        pad->mouseDrag(MouseAt(*pad, 50, 25, mods, 50, 50));
        pad->mouseUp(MouseAt(*pad, 50, 25, mods, 50, 50));
        EXPECT_NEAR(generator.Value(2), 0.5f + step, 1e-6f) << mods;
        EXPECT_FLOAT_EQ(generator.Value(1), 0.5f) << mods;
    }
}

TEST_F(JoystickTest, ADoubleClickCentresAndCtrlKeeps)
{
    auto* pad = Make(R"(image="pad_9.zstr")");
    ASSERT_NE(pad, nullptr) << Error();
    generator.params[1].value = 0.9f;
    generator.params[2].value = 0.1f;
    pad->mouseDoubleClick(MouseAt(*pad, 50, 50, kLeft | kCtrl));
    EXPECT_EQ(generator.Value(1), 0.9f);
    EXPECT_EQ(generator.Value(2), 0.1f);
    // Ctrl still causes a write, but one that repeats the old value without notifying.
    EXPECT_FALSE(generator.values.back().notify);
    pad->mouseDoubleClick(MouseAt(*pad, 50, 50, kLeft));
    EXPECT_EQ(generator.Value(1), 0.5f);
    EXPECT_EQ(generator.Value(2), 0.5f);
    EXPECT_TRUE(generator.values.back().notify);
}

TEST_F(JoystickTest, ValueTextsAndTooltipUseThePlainValues)
{
    generator.params[2].value = 0.25f;
    auto* pad = Make(R"(image="pad_9.zstr" mapping-precision="2")");
    ASSERT_NE(pad, nullptr) << Error();
    EXPECT_EQ(pad->GetValueText(0), "0.50");
    EXPECT_EQ(pad->GetValueText(1), "0.25");
    // The fine precision stays 1 although the attribute sets two decimals for the display.
    EXPECT_EQ(pad->GetMappingX().GetFineTunePrecision(), 1);
    std::vector<DeclarativeUI::ParamInfo> records;
    pad->AppendParamInfo(records);
    ASSERT_EQ(records.size(), 1u);
    // One record covers both parameters, with three decimals whatever mapping-precision says.
    EXPECT_EQ(records[0].text, "X:0.500, Y:0.250");
}

TEST_F(JoystickTest, AShiftPressNotifiesTheYParameterAndOpensBothGestures)
{
    auto* pad = Make(R"(image="pad_9.zstr")");
    ASSERT_NE(pad, nullptr) << Error();
    pad->mouseDown(MouseAt(*pad, 50, 50, kLeft | kShift, 50, 50));
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 1", "begin 2"}));
    // One press makes a single selection even though it opens two gestures; the release must close
    // both.
    ASSERT_EQ(generator.selections.size(), 1u);
    pad->mouseUp(MouseAt(*pad, 50, 50, kLeft | kShift, 50, 50));
    EXPECT_EQ(generator.ends, 2);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
