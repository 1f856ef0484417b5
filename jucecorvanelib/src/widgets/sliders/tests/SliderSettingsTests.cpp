// Reading the common settings of a slider element, and the modifier and
// enumeration readers.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

// Each Read starts from a freshly constructed ISliderAttribute, so a value set by one element
// cannot leak into the next check. Only the context is shared, and only within one test.
class SliderSettings : public ::testing::Test
{
protected:
    void SetUp() override { context.SetSyntaxVersion(2); }

    // The document lives until the end of this function, while the settings are returned by value
    // and outlive it. Anything a test checks afterwards must therefore be held by the settings
    // themselves.
    ISliderAttribute Read(const std::string& xml)
    {
        const XmlText text(xml);
        ISliderAttribute settings;
        ISlider::GetSliderAttribute(text.Root(), context, settings);
        return settings;
    }

    // The settings that Read returns are dropped here; only the text of the exception raised while
    // reading matters.
    std::string ErrorOf(const std::string& xml)
    {
        return MessageOf([&] { Read(xml); });
    }

    SShared context;
};

TEST_F(SliderSettings, AnElementWithoutSettingsGivesTheDefaults)
{
    const ISliderAttribute s = Read("<slider/>");
    // The orientation is an int rather than a bool: the tests see 0 when nothing is set and 1 for
    // horizontal="true".
    EXPECT_EQ(s.mHorizontal, 0);
    EXPECT_FALSE(s.mUseOwnMapping);
    EXPECT_EQ(s.mMapping.GetMin(), 0.0f);
    EXPECT_EQ(s.mMapping.GetMax(), 1.0f);
    EXPECT_EQ(s.mMapping.GetDisplayPrecision(), -1);
    // -1 marks a precision that was not given. The separate flag mHasMappingPrecision is needed
    // because either of the two precisions can be given without the other.
    EXPECT_EQ(s.mMappingPrecision, -1);
    EXPECT_EQ(s.mMappingPrecisionFinetune, -1);
    EXPECT_FALSE(s.mHasMappingPrecision);
    EXPECT_EQ(s.mAutomaticResetMs, -1);
    EXPECT_EQ(s.mDiscreteValueOffset, 0);
    EXPECT_FALSE(s.mHoverAnimation);
    EXPECT_TRUE(s.mFineTune);
    EXPECT_FLOAT_EQ(s.mSensitivity, 0.004f);
    // The fine sensitivity is a sixteenth of the normal one: 0.004 / 16 = 0.00025.
    EXPECT_FLOAT_EQ(s.mFineSensitivity, 0.00025f);
    EXPECT_TRUE(s.mDiscreteAutoSensitivity);
    // The flags are joined with ||, so a failure says that at least one of them is set but not
    // which one.
    EXPECT_FALSE(s.mFollowMouse || s.mReverse || s.mValueWrap || s.mUseWheel || s.mDiscreteWheel ||
                 s.mMoveInParent || s.mHasCustomResetValue);
    EXPECT_EQ(s.mWheelNbItemsOffset, 1);
    EXPECT_FLOAT_EQ(s.mDiscreteWheelStepMapped, 0.1f);
    EXPECT_TRUE(s.mUnboundedDrag);
    EXPECT_TRUE(s.mShowValueTooltip);
    EXPECT_EQ(s.mTooltipText, "");
    EXPECT_EQ(s.mDragReleasePos, static_cast<int>(DragReleasePos::Click));
    EXPECT_EQ(s.mSnapToPrecision, static_cast<int>(SnapToPrecision::All));
}

TEST_F(SliderSettings, SensitivitiesAndFlags)
{
    // With sensitivity 0.008 and no fine value, the fine default becomes 0.008 / 16 = 0.0005. The
    // sensitivity must therefore be read before the fine default is worked out. The reverse does
    // not hold: giving only the fine value leaves the normal sensitivity at 0.004.
    const ISliderAttribute coarse = Read(R"(<slider sensitivity="0.008"/>)");
    EXPECT_FLOAT_EQ(coarse.mFineSensitivity, 0.0005f) << "the fine default follows the sensitivity just read";
    const ISliderAttribute fine = Read(R"(<slider fine-sensitivity="0.001"/>)");
    EXPECT_FLOAT_EQ(fine.mSensitivity, 0.004f);
    EXPECT_FLOAT_EQ(fine.mFineSensitivity, 0.001f);

    // The attribute is evaluated as an arithmetic expression and then tested against zero: "2 - 2"
    // gives 0 and switches the animation off. 0.5 counts as on, so the number must not be cut to
    // an integer before the test.
    EXPECT_FALSE(Read(R"(<slider hover-animation="2 - 2"/>)").mHoverAnimation);
    EXPECT_TRUE(Read(R"(<slider hover-animation="0.5"/>)").mHoverAnimation);
    EXPECT_EQ(Read(R"(<slider horizontal="true"/>)").mHorizontal, 1);
    EXPECT_EQ(Read(R"(<slider snap-to-precision="0"/>)").mSnapToPrecision, static_cast<int>(SnapToPrecision::None));
    EXPECT_EQ(Read(R"(<slider snap-to-precision="1"/>)").mSnapToPrecision, static_cast<int>(SnapToPrecision::All));
    EXPECT_EQ(Read(R"(<slider drag-release-pos="clip-to-bounds"/>)").mDragReleasePos,
              static_cast<int>(DragReleasePos::ClipToBounds));

    // The reset value is an expression too, 0.1 * 2 = 0.2, and its presence sets a flag of its
    // own, so a reset value of 0 can still be told from none. The "@" stays in the tooltip text at
    // this stage; it is replaced only when the tooltip record is built.
    const ISliderAttribute custom = Read(R"(<slider custom-reset-value="0.1 * 2" show-standard-tooltip="Cut: @"/>)");
    EXPECT_TRUE(custom.mHasCustomResetValue);
    EXPECT_FLOAT_EQ(custom.mCustomResetValue, 0.2f);
    EXPECT_EQ(custom.mTooltipText, "Cut: @");
}

TEST_F(SliderSettings, OwnMappingAndPrecisions)
{
    // Giving both ends is enough to switch to an own mapping, and without a mapping name it is
    // linear: -12 + 0.5 * 24 = 0 and -12 + 0.75 * 24 = 6.
    const ISliderAttribute linear = Read(R"(<slider mapping-min="-12" mapping-max="12"/>)");
    EXPECT_TRUE(linear.mUseOwnMapping);
    EXPECT_FLOAT_EQ(linear.mMapping.NormalizedToPlain(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(linear.mMapping.NormalizedToPlain(0.75f), 6.0f);

    // The fine-tune precision alone raises the common flag, while the normal precision keeps its
    // -1. Code that sees the flag must still check each precision for -1.
    const ISliderAttribute fineAlone = Read(R"(<slider mapping-precision-finetune="2"/>)");
    EXPECT_TRUE(fineAlone.mHasMappingPrecision);
    EXPECT_EQ(fineAlone.mMappingPrecisionFinetune, 2);
    EXPECT_EQ(fineAlone.mMappingPrecision, -1);
}

TEST_F(SliderSettings, ErrorsNameTheAttribute)
{
    // Any one of the three mapping attributes makes the range required, and the minimum is looked
    // for first: a lone mapping name reports mapping-min, and mapping-max is reported once the
    // minimum is there. The last case exceeds the largest 32-bit int, 2147483647, and has to be
    // refused rather than wrapped.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(<slider mapping-max="1"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider mapping="linear"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider mapping-min="0"/>)", "Attribute (mapping-max) required not defined"},
        {R"(<slider snap-to-precision="x"/>)", "Unknown value for snap-to-precision: x"},
        {R"(<slider drag-release-pos="top"/>)", "slider: unknown drag-release-pos : 'top'"},
        {R"(<slider horizontal="yes"/>)",
         "Invalid argument for attribute horizontal in node slider: required one of 0, false, 1, true instead of "
         ": yes"},
        {R"(<slider wheel-nb-items-offset="3000000000"/>)",
         "attribute wheel-nb-items-offset too big: 3000000000"},
    };
    // The expected text is searched for inside the message, so the message may carry more around
    // it. The second ErrorOf call runs only when the check fails.
    for (const auto& [xml, message] : cases)
        EXPECT_NE(ErrorOf(xml).find(message), std::string::npos) << xml << " gave " << ErrorOf(xml);
}

TEST(SliderModifiers, WordsCombineAndAnyClears)
{
    // The result is a sum of JUCE modifier flags: shift is 1 and ctrl is 2, which gives 3.
    EXPECT_EQ(ParseMouseModifiers("ctrl+shift"), 3);
    // The empty word between the two plus signs is skipped, not reported as unknown.
    EXPECT_EQ(ParseMouseModifiers("ctrl++shift"), 3);
    // Words are handled from left to right, and "any" drops what came before it but not what
    // follows: ctrl sets 2, any returns to 0, alt then gives 4.
    EXPECT_EQ(ParseMouseModifiers("ctrl+any+alt"), 4);
    EXPECT_EQ(ParseMouseModifiers("right+middle+cmd"), 32 + 64 + 2);
    EXPECT_EQ(ParseMouseModifiers(""), 0);
    // Words are matched with their case, so "Ctrl" is an unknown word. This check compares the
    // whole message.
    EXPECT_EQ(MessageOf([] { ParseMouseModifiers("Ctrl"); }), "unknown mouse modifier 'Ctrl'");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
