// The copy icon built from GUI snippets: status colours, the block filter of
// its slot, showing only as the copy source, tooltips and the flash driven
// tick by tick.
#include "jucecorvanelib/src/widgets/editors/CopyIcon.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class CopyIconTest : public EditorBuilderTest
{
protected:
    // Builds one icon with index 2, which answers to block 1 in UpdateStatus. Each colour has its
    // own value, so a mix-up shows in the tests; the extra attributes go in at the end of the
    // element.
    CopyIcon& Build(const std::string& attributes)
    {
        EXPECT_TRUE(BuildGui("<copyicon title=\"C\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" index=\"2\" "
                             "default-color=\"FF111111\" selected-color=\"FF222222\" active-color=\"FF333333\" "
                             "default-circle-color=\"FF444444\" active-circle-color=\"FF808080\" " +
                             attributes + "/>"))
            << Error();
        return *Find<CopyIcon>("C");
    }
};

TEST_F(CopyIconTest, StatusesPickTheirColoursAndOnlyTheOwnBlockCounts)
{
    CopyIcon& icon = Build("");
    // The active circle colour is not kept as written: 0x80 per channel in the markup becomes
    // 0x62, and the later tests expect that value.
    EXPECT_EQ(icon.GetAttributes().activeCircle, juce::Colour(0xFF626262u));
    // Status, text colour, circle colour. Status 1 has its own text colour but shares the active
    // circle, 2 and 0 use the default pair, and 9 stands for an unknown status, which is
    // transparent. It comes last because the check after the loop expects it to remain.
    const std::vector<std::tuple<int, juce::uint32, juce::uint32>> cases = {
        {1, 0xFF222222u, 0xFF626262u}, {3, 0xFF333333u, 0xFF626262u}, {2, 0xFF111111u, 0xFF444444u},
        {0, 0xFF111111u, 0xFF444444u}, {9, 0x00000000u, 0x00000000u}};
    for (const auto& [status, text, circle] : cases)
    {
        icon.UpdateStatus(1, status);
        EXPECT_EQ(icon.GetCopyStatus(), status);
        EXPECT_EQ(icon.GetTextColour().getARGB(), text) << status;
        EXPECT_EQ(icon.GetCircleColour().getARGB(), circle) << status;
    }
    icon.UpdateStatus(0, 3);
    icon.UpdateStatus(2, 3);
    EXPECT_EQ(icon.GetCopyStatus(), 9) << "other blocks leave it";
}

TEST_F(CopyIconTest, ShowOnCopyKeepsTheSourceVisibleInPasteMode)
{
    CopyIcon& icon = Build("show-on-copy=\"1\" tooltip-copy=\"Copy\" tooltip-paste=\"Paste\"");
    // Hidden first, so that the status change itself has to bring the icon up.
    icon.setVisible(false);
    icon.UpdateStatus(1, 3);
    EXPECT_TRUE(icon.isVisible());
    icon.SetCopyMode(1);
    EXPECT_EQ(icon.GetTooltip(), "Cancel Copy/Paste");
    icon.UpdateStatus(1, 0);
    EXPECT_TRUE(icon.isVisible()) << "paste mode keeps it";
    // Makes the icon the source again, so the reset to status 0 on leaving paste mode can be seen.
    icon.UpdateStatus(1, 3);
    icon.SetCopyMode(0);
    EXPECT_EQ(icon.GetTooltip(), "Copy");
    EXPECT_EQ(icon.GetCopyStatus(), 0);

    icon.UpdateStatus(1, 3);
    icon.UpdateStatus(1, 0);
    EXPECT_FALSE(icon.isVisible()) << "leaving the source status in copy mode hides it";
    // Status 1 is not the source, so paste mode offers "Paste" here instead of the cancel text.
    icon.UpdateStatus(1, 1);
    icon.SetCopyMode(1);
    EXPECT_EQ(icon.GetTooltip(), "Paste");
}

TEST_F(CopyIconTest, OneTooltipAloneNeverChanges)
{
    // Only the paste text is given. The tooltip then stays empty through a full change to paste
    // mode and back.
    CopyIcon& icon = Build("tooltip-paste=\"Paste\"");
    EXPECT_EQ(icon.GetTooltip(), "");
    icon.UpdateStatus(1, 3);
    icon.SetCopyMode(1);
    icon.SetCopyMode(0);
    EXPECT_EQ(icon.GetTooltip(), "");
}

TEST_F(CopyIconTest, FlashRunsThreeRampsThenRestoresTheColours)
{
    CopyIcon& icon = Build("");
    // Status 0 sets the default colours, the ones the flash has to restore at its end.
    icon.UpdateStatus(1, 0);
    icon.StartFlash();
    EXPECT_TRUE(icon.isTimerRunning());
    EXPECT_EQ(icon.getTimerInterval(), CopyIcon::kFlashIntervalMs);
    // Calls the callback by hand, so the test does not wait for real time.
    for (int tick = 0; tick < 26; ++tick)
        icon.timerCallback();
    EXPECT_EQ(icon.GetFlashCycles(), 1) << "one ramp is 26 ticks";
    EXPECT_EQ(icon.GetShownTextColour(), juce::Colour(0xFF333333u)) << "the ramp ends on the active colours";
    EXPECT_EQ(icon.GetShownCircleColour(), juce::Colour(0xFF626262u));
    // Three ramps of 26 ticks make 78. This loop brings the total to 77, where the timer still
    // runs; the single call after it is the 78th and stops it.
    for (int tick = 26; tick < 77; ++tick)
        icon.timerCallback();
    EXPECT_TRUE(icon.isTimerRunning());
    icon.timerCallback();
    EXPECT_FALSE(icon.isTimerRunning());
    EXPECT_EQ(icon.GetFlashCycles(), 0);
    EXPECT_EQ(icon.GetShownTextColour(), juce::Colour(0xFF111111u));
    EXPECT_EQ(icon.GetShownCircleColour(), juce::Colour(0xFF444444u));
}

TEST_F(CopyIconTest, DrawsItsCircleInTheStatusColour)
{
    CopyIcon& icon = Build("");
    icon.UpdateStatus(1, 3);
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    {
        // The inner scope ends the Graphics before the pixels are read.
        juce::Graphics g(image);
        icon.Draw(g);
    }
    EXPECT_EQ(image.getPixelAt(10, 10).getARGB(), 0xFF626262u);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "outside the circle";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
