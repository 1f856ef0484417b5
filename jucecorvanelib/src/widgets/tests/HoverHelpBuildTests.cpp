// The hover help and the parameter text as the UI builder makes them: the
// displays the shared elements create, which widgets get help, and the
// message bar's settings from its element.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

TEST_F(BuilderTest, TextHelpGoesToABubbleAndOnlyForWidgetsWithATooltip)
{
    // The second label has the attribute, but with an empty text, and that must count as having no
    // tooltip.
    ASSERT_TRUE(Build(Gui("<label title=\"tipped\" x=\"0\" y=\"0\" w=\"5\" h=\"5\" tooltip=\"hello\"/>"
                          "<label title=\"plain\" x=\"0\" y=\"0\" w=\"5\" h=\"5\" tooltip=\"\"/>",
                          "<sharedcomponents><text_tooltip/></sharedcomponents>")))
        << Error();
    const auto* tooltips = dynamic_cast<const TextTooltipManager*>(builder->GetContext().textTooltipManager);
    ASSERT_NE(tooltips, nullptr);
    // The size proves that "plain" was left out; the lookup below proves that the one entry is the
    // right widget.
    EXPECT_EQ(tooltips->GetRegistry().size(), 1u);
    EXPECT_EQ(tooltips->GetRegistry().count(Find("tipped")), 1u);
    EXPECT_NE(dynamic_cast<Tooltip*>(tooltips->GetDisplay()), nullptr);
    // The text_tooltip element creates help for texts alone, so the parameter side stays unset.
    EXPECT_EQ(builder->GetContext().paramTooltipManager, nullptr);
}

TEST_F(BuilderTest, TheMessageBarReadsItsSettingsAndServesBothKindsOfHelp)
{
    // The two popup flags get opposite values, so a mix-up between them would show. P and Q differ
    // in param-tooltip, which is on unless the element says 0.
    ASSERT_TRUE(Build(Gui("<paramtext title=\"P\" x=\"0\" y=\"0\" w=\"50\" h=\"10\" param=\"3\"/>"
                          "<paramtext title=\"Q\" x=\"0\" y=\"0\" w=\"50\" h=\"10\" param=\"4\" param-tooltip=\"0\"/>",
                          "<sharedcomponents><messagemanager show-description=\"2\" popup-active=\"false\" "
                          "text-popup-active=\"true\" popup-text-color=\"FF00FF00\"/></sharedcomponents>")))
        << Error();
    // The element gives no title, so the bar is found under a fixed name that lookups depend on.
    auto* bar = dynamic_cast<MessageManager*>(Find("Message Manager"));
    ASSERT_NE(bar, nullptr);
    const MessageManager::Settings& settings = bar->GetSettings();
    EXPECT_EQ(settings.showDescription, 2);
    EXPECT_FALSE(settings.popupActive);
    EXPECT_TRUE(settings.textPopupActive);
    EXPECT_EQ(settings.popupTextColour, juce::Colour(0xFF00FF00u));

    const SShared& context = builder->GetContext();
    const auto* paramTooltips = dynamic_cast<const ParamTooltipManager*>(context.paramTooltipManager);
    const auto* textTooltips = dynamic_cast<const TextTooltipManager*>(context.textTooltipManager);
    ASSERT_NE(paramTooltips, nullptr);
    ASSERT_NE(textTooltips, nullptr);
    // One bar serves as the display of both managers, so parameter help and text help share the
    // same text line.
    EXPECT_EQ(paramTooltips->GetDisplay(), bar);
    EXPECT_EQ(textTooltips->GetDisplay(), bar);

    auto* text = dynamic_cast<ParamTextDisplay*>(Find("P"));
    ASSERT_NE(text, nullptr);
    // The id comes from the param attribute of P, which shows the binding was made as well as the
    // registration.
    EXPECT_EQ(text->GetParamIdFromIdx(0), 3);
    EXPECT_EQ(paramTooltips->GetRegistry().size(), 1u) << "param-tooltip 0 leaves Q out";
    EXPECT_EQ(paramTooltips->GetRegistry().count(text), 1u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
