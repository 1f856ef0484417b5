// The preset result list on a desktop window (the toolkit gives the
// keyboard focus only to showing components): showing and focusing it
// reports the count and titles it for screen readers.

#include "PresetListTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Runs the result list with its host on the desktop, so that ShowAndFocus can really take the
// keyboard. One JUCE initialiser serves the whole suite; for each test the host goes onto the
// desktop after the base set-up and leaves it after the base tear-down.
class PresetResultListWindowTest : public PresetListTest
{
protected:
    static void SetUpTestSuite()
    {
        // The X display has to be ready before the JUCE GUI starts.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        PresetListTest::SetUp();
        host.setTopLeftPosition(100, 100);
        host.addToDesktop(0);
        host.setVisible(true);
    }
    void TearDown() override
    {
        PresetListTest::TearDown();
        host.removeFromDesktop();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> PresetResultListWindowTest::sInitialiser;

TEST_F(PresetResultListWindowTest, ShowAndFocusShowsTheListAndGivesItTheKeys)
{
    MakeBrowser();
    ASSERT_NE(BuildList(), nullptr) << Error();
    FillRows();
    SignalLog log;
    log.Listen(*list, "NbPresetsChanged");
    // Hidden first, so that the later visibility can come only from ShowAndFocus.
    list->setVisible(false);
    list->ShowAndFocus();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->hasKeyboardFocus(false));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"NbPresetsChanged:5 presets"}));
    EXPECT_EQ(list->getTitle().toStdString(), "5 presets found");

    list->SetSelection({2}, false);
    // The flag is written straight into the row, so the title follows only with the explicit
    // update. A single selected row then replaces the count.
    list->GetRows()[2].liked = true;
    list->UpdateAccessibleTitle("", false);
    EXPECT_EQ(list->getTitle().toStdString(), "P2, liked");
}

TEST_F(PresetResultListWindowTest, TheTitleNamesTheShownTagWhileNothingIsSelected)
{
    MakeBrowser();
    ASSERT_NE(BuildList(), nullptr) << Error();
    FillRows();
    Model().browseMode = TagsController::kLikedMode;
    list->ShowAndFocus();
    // The shown mode is put in front of the count.
    EXPECT_EQ(list->getTitle().toStdString(), "Liked presets, 5 presets found");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
