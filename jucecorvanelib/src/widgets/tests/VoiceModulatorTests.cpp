// The voice modulator built by the UI builder over recording controllers:
// which indicator each parameter change lights, for how long, and in which
// colour, its timer called by hand.

#include "jucecorvanelib/src/widgets/VoiceModulator.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The two colours differ in every channel, so a lit indicator cannot be mistaken for a dark one.
const juce::Colour kIdle(0xFF202020u);
const juce::Colour kActive(0xFFFF8000u);

// Build stores the widget in modulator, and Change and Lit work through that pointer, so a test
// has to call Build first and assert that it returned something.
class VoiceModulatorTest : public UtilityBuildTest
{
protected:
    /** Eight 10 × 10 indicators in the idle colour. */
    VoiceModulator* Build(const std::string& params, const std::string& attributes = R"(active-color="FFFF8000")")
    {
        // Text starting with "<" is child markup and goes between the tags; anything else, such as
        // param="3", is attribute text and goes into the opening tag.
        const bool children = params.rfind("<", 0) == 0;
        std::string xml = R"(<voicemodulator title="W" x="0" y="0" w="100" h="20" )" + attributes + " " +
                          (children ? "" : params) + ">" + (children ? params : "");
        for (int i = 0; i < 8; ++i)
            xml += R"(<component title="V)" + std::to_string(i) + R"(" x=")" + std::to_string(10 * i) +
                   R"(" y="0" w="10" h="10"/>)";
        xml += "</voicemodulator>";
        modulator = BuildOne<VoiceModulator>(xml);
        root.setVisible(true);
        // A failed build must reach the caller as null, so that its ASSERT_NE reports it instead
        // of this loop crashing.
        if (modulator != nullptr)
            for (std::size_t i = 0; i < 8; ++i)
                modulator->GetNamedChildAt(i)->GetForeground().SetColour(kIdle);
        return modulator;
    }
    static std::string Voices()
    {
        // Ids 10 to 17 belong to indicators 0 to 7 in order, so parameter 12 drives indicator 2
        // and parameter 15 indicator 5.
        std::string xml;
        for (int id = 10; id < 18; ++id)
            xml += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return xml;
    }
    void Change(int id, float value)
    {
        // The value has to be in place before the update, which is told only the id.
        generator.params[id].value = value;
        modulator->UpdateViewFromModel(id);
    }
    /** The indices of the indicators in the active colour. */
    std::vector<int> Lit() const
    {
        std::vector<int> lit;
        // An indicator that does not have the active colour must have exactly the idle one; any
        // third colour fails the test.
        for (std::size_t i = 0; i < 8; ++i)
            if (modulator->GetNamedChildAt(i)->GetForeground().GetInheritedColour() == activeColour)
                lit.push_back(static_cast<int>(i));
            else
                EXPECT_EQ(modulator->GetNamedChildAt(i)->GetForeground().GetInheritedColour(), kIdle) << i;
        return lit;
    }

    VoiceModulator* modulator = nullptr;
    juce::Colour activeColour = kActive;
};

TEST_F(VoiceModulatorTest, OneParameterLightsTheVoiceItsValueDesignates)
{
    // With eight items the value spreads over eight voices: 0.5 lights index 4, and 1.0 lights the
    // last index, 7, rather than running past it.
    generator.params[3].items = {"1", "2", "3", "4", "5", "6", "7", "8"};
    ASSERT_NE(Build(R"(param="3")"), nullptr);
    EXPECT_FALSE(modulator->IsMultiMode());
    struct Case
    {
        float value;
        std::vector<int> lit;
    };
    for (const Case& c : {Case{0.0f, {0}}, Case{1.0f, {7}}, Case{0.5f, {4}}, Case{0.0f, {0}}})
    {
        Change(3, c.value);
        EXPECT_EQ(Lit(), c.lit) << c.value << ": the previous voice goes dark at once";
        EXPECT_TRUE(modulator->isTimerRunning());
    }
    modulator->timerCallback();
    EXPECT_EQ(Lit(), std::vector<int>{});
    EXPECT_FALSE(modulator->isTimerRunning());
}

TEST_F(VoiceModulatorTest, VoiceParametersLightAtOneAndTheLastLitStaysForItsTime)
{
    ASSERT_NE(Build(Voices()), nullptr);
    EXPECT_TRUE(modulator->IsMultiMode());
    Change(12, 0.999f);
    EXPECT_EQ(Lit(), std::vector<int>{});
    EXPECT_FALSE(modulator->isTimerRunning());

    Change(12, 1.0f);
    Change(15, 1.0f);
    EXPECT_EQ(Lit(), (std::vector<int>{2, 5}));
    EXPECT_EQ(modulator->GetLastLit(), 5);

    Change(12, 0.0f);
    EXPECT_EQ(Lit(), std::vector<int>{5}) << "an older voice going off darkens at once";
    // With the timer stopped by hand, the later check that it runs can only be met by the change
    // of parameter 15.
    modulator->stopTimer();
    Change(15, 0.0f);
    EXPECT_EQ(Lit(), std::vector<int>{5}) << "the last lit voice waits for the timer";
    EXPECT_TRUE(modulator->isTimerRunning()) << "restarted by its last event";
    modulator->timerCallback();
    EXPECT_EQ(Lit(), std::vector<int>{});
}

TEST_F(VoiceModulatorTest, AHiddenModulatorIgnoresChangesAndNoActiveColourIsTransparent)
{
    ASSERT_NE(Build(Voices(), ""), nullptr);
    // Built without an active-color attribute, the modulator lights with a fully transparent
    // colour, and Lit has to compare against that.
    activeColour = juce::Colour(0x00000000u);
    modulator->setVisible(false);
    Change(10, 1.0f);
    EXPECT_FALSE(modulator->IsLit(0));
    modulator->setVisible(true);
    root.setVisible(false);
    // Showing the modulator again did not bring back the change sent while it was hidden, so each
    // step sends the change anew.
    Change(10, 1.0f);
    EXPECT_FALSE(modulator->IsLit(0)) << "an ancestor hidden";
    root.setVisible(true);
    Change(10, 1.0f);
    EXPECT_TRUE(modulator->IsLit(0));
    EXPECT_EQ(Lit(), std::vector<int>{0});
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
