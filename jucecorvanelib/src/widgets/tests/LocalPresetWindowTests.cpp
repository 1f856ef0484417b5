// The local preset manager on a desktop window: with save-only-shown-targets
// a hidden view's parameters stay out of the file, the others keep their
// working-list positions as ids, and loading that file back resets only the
// entries it does not hold.

#include "jucecorvanelib/src/actions/tests/PresetActionTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The saved set depends on isShowing(), which JUCE reports as true only when a component and all
// its parents are visible and the topmost one has a desktop window. This fixture therefore gives
// root a real window.
class LocalPresetWindow : public PresetActionTest
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        PresetActionTest::SetUp();
        // V0 to V2 get ids 4000 to 4002 and values 0.1, 0.2 and 0.3. None equals the default 0.5,
        // so a reset can be told from an untouched value.
        for (int i = 0; i < 3; ++i)
        {
            FakeParam& param = Add("V" + std::to_string(i), 4000 + i);
            param.value = 0.1f * static_cast<float>(i + 1);
            param.defaultValue = 0.5f;
        }
        Add("Single", 4010).value = 0.7f;
    }
    void TearDown() override
    {
        // A test that stops at an early assertion has not opened the window yet, hence the check.
        if (root.isOnDesktop())
            root.removeFromDesktop();
        PresetActionTest::TearDown();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> LocalPresetWindow::sInitialiser;

TEST_F(LocalPresetWindow, OnlyShownViewsAreSavedAndTheirFileLoadsBack)
{
    // The block expands to the working list V0, V1, V2, Single at positions 0 to 3.
    ASSERT_TRUE(BuildWithSamples(
        "<localpresetmanager title=\"LPM\" extension=\"lpr\" path=\"lp\" save-only-shown-targets=\"1\">"
        "<controlled-block><controlled name=\"Shown\"/><controlled name=\"Hidden\"/><controlled param=\"Single\"/>"
        "</controlled-block></localpresetmanager>",
        "<bound title=\"Shown\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"><multiple_params param=\"V0\"/>"
        "<multiple_params param=\"V1\"/></bound><smartcomponent title=\"Panel\" x=\"20\" y=\"0\" w=\"50\" h=\"50\">"
        "<bound title=\"Hidden\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"><multiple_params param=\"V2\"/></bound>"
        "</smartcomponent>"))
        << BuildMessage();
    root.addToDesktop(0);
    root.setVisible(true);
    // Hiding the parent is enough: Hidden's own visible flag is not touched.
    Component("Panel").setVisible(false);
    ASSERT_TRUE(Component("Shown").isShowing());
    ASSERT_FALSE(Component("Hidden").isShowing());

    auto& manager = Action<LocalPresetManager>("LPM");
    ASSERT_TRUE(manager.SavePreset("S", 0, false));
    const std::string file = mFolder / "gui_xml/resources/lp/User/S.lpr";
    EXPECT_NE(ReadText(file).find("<size nb-params=\"3\"/>"), std::string::npos) << ReadText(file);
    // Id 2 is missing rather than reused, so Single keeps position 3 and the file still matches
    // the full list.
    EXPECT_EQ(ParamAttributes(file), (std::vector<std::vector<std::string>>{{"id=0", "value=0.100000"},
                                                                            {"id=1", "value=0.200000"},
                                                                            {"id=3", "value=0.700000"}}));

    // V0 and Single move away from their saved values; V1 and V2 stay as they were.
    generator.params[4000].value = 0.9f;
    generator.params[4010].value = 0.0f;
    ClearWrites();
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    // V1 is written although it had not changed, and V2 goes from 0.3 to its default 0.5.
    EXPECT_EQ(Written(), (std::map<int, float>{{4000, 0.1f}, {4001, 0.2f}, {4002, 0.5f}, {4010, 0.7f}}))
        << "the hidden view's parameter is the one reset";

    Component("Panel").setVisible(true);
    ASSERT_TRUE(manager.SavePreset("S", 0, false));
    EXPECT_EQ(ParamAttributes(file).size(), 4u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
