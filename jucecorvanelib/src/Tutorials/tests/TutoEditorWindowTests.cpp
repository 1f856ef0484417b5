// The tutorial editor window's look and content, painted and laid out
// headless over a real controller: the button background, the step list
// with its items and the step buttons.

#include "jucecorvanelib/src/Tutorials/Editor/ContentWindow.h"
#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"
#include "jucecorvanelib/src/Tutorials/tests/TutoEditorPanelSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using TutoEditor::ContentWindow;
using TutoEditor::TELookAndFeel;

/** The button's background painted alone into a transparent image. */
juce::Image PaintBackground(TELookAndFeel& look, juce::Button& button, bool highlighted, bool down)
{
    // The image starts fully transparent, so a pixel's alpha alone tells whether the look painted
    // there. The corner checks rely on this.
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g(image);
    look.drawButtonBackground(g, button, juce::Colour(0xFF008000), highlighted, down);
    return image;
}

::testing::AssertionResult Near(juce::Colour actual, juce::Colour expected)
{
    // Blending rounds each channel, so a difference of up to 2 per channel still counts as equal.
    // The subtraction is done in int, so it can go negative before the absolute value is taken.
    const auto off = [](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)); };
    if (off(actual.getRed(), expected.getRed()) <= 2 && off(actual.getGreen(), expected.getGreen()) <= 2 &&
        off(actual.getBlue(), expected.getBlue()) <= 2 && off(actual.getAlpha(), expected.getAlpha()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString(true) << " is not " << expected.toDisplayString(true);
}

// Samples single pixels. The centre at (50, 15) gives the fill colour for each button state, while
// the corners and the left edge show the shape and the outline.
TEST(TELookAndFeelTest, TheBackgroundFollowsTheStateAndTheConnectedEdges)
{
    TELookAndFeel look;
    juce::TextButton button("New Step");
    button.setSize(100, 30);
    // Red differs clearly from the green fill, so an edge pixel with more red than green must come
    // from the outline.
    button.setColour(juce::ComboBox::outlineColourId, juce::Colours::red);
    // The look is expected to paint the given colour at 0.9 of its saturation when the button is
    // at rest. For 0xFF008000 that gives about (13, 128, 13).
    const juce::Colour rest = juce::Colour(0xFF008000).withMultipliedSaturation(0.9f);
    // The states below lay white over the fill, which holds only while this colour counts as dark.
    // If the base colour is changed to a bright one, this stops the test before the expectations
    // mislead.
    ASSERT_LT(rest.getPerceivedBrightness(), 0.5f) << "a dark colour, so white contrasts it";

    EXPECT_TRUE(Near(PaintBackground(look, button, false, false).getPixelAt(50, 15), rest));
    // Hovering lays white at 5 percent over the fill: green goes from 128 to about 134, and red
    // from 13 to about 25.
    EXPECT_TRUE(Near(PaintBackground(look, button, true, false).getPixelAt(50, 15),
                     rest.overlaidWith(juce::Colours::white.withAlpha(0.05f))));
    // Both flags are set, and only the 20 percent overlay of the pressed state may show: green
    // goes to about 153. Adding the hover overlay as well would exceed the tolerance.
    EXPECT_TRUE(Near(PaintBackground(look, button, true, true).getPixelAt(50, 15),
                     rest.overlaidWith(juce::Colours::white.withAlpha(0.2f))))
        << "down wins over highlighted";
    EXPECT_TRUE(Near(TELookAndFeel::Contrasting(juce::Colours::yellow, 0.2f),
                     juce::Colours::yellow.overlaidWith(juce::Colours::black.withAlpha(0.2f))))
        << "a bright colour gets black";

    button.setEnabled(false);
    // A disabled button is painted at half opacity. On the transparent image this stays visible as
    // an alpha of about 128 instead of 255.
    EXPECT_NEAR(PaintBackground(look, button, false, false).getPixelAt(50, 15).getAlpha(), 128, 2);
    button.setEnabled(true);

    // Not connected: a plain rectangle, its outline reaching the corners.
    juce::Image plain = PaintBackground(look, button, false, false);
    EXPECT_GT(plain.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_GT(plain.getPixelAt(99, 29).getAlpha(), 0);
    EXPECT_GT(plain.getPixelAt(0, 15).getRed(), plain.getPixelAt(0, 15).getGreen()) << "the outline colour";

    // One side connection switches to the shape with per-corner rounding: corners on the connected
    // side stay square to meet the neighbour, and the free side is rounded. A rounded corner
    // leaves its outermost pixel unpainted, hence alpha 0.
    button.setConnectedEdges(juce::Button::ConnectedOnLeft);
    juce::Image left = PaintBackground(look, button, false, false);
    EXPECT_GT(left.getPixelAt(0, 0).getAlpha(), 0) << "square left corners";
    EXPECT_GT(left.getPixelAt(0, 29).getAlpha(), 0);
    EXPECT_EQ(left.getPixelAt(99, 0).getAlpha(), 0) << "rounded right corners";
    EXPECT_EQ(left.getPixelAt(99, 29).getAlpha(), 0);

    button.setConnectedEdges(juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    EXPECT_GT(PaintBackground(look, button, false, false).getPixelAt(99, 0).getAlpha(), 0)
        << "top and bottom connections keep the plain rectangle";
}

// Puts a real ContentWindow on top of the controller that the base fixture provides, so clicks in
// the window can be checked against both the step list and the saved document.
class ContentWindowTest : public TutoEditorPanelTest
{
protected:
    // Writes the given screens as a tutorial, loads it and shows it in a 900 x 600 window. The
    // tutorial is loaded before the window exists, so the window is told of the change by hand.
    // The returned reference is valid until TearDown or the next Build.
    ContentWindow& Build(const std::string& screens)
    {
        WriteTutorial("Intro.xml", screens);
        Open().LoadTutoFromName("Intro");
        content = std::make_unique<ContentWindow>(controller.get());
        content->setSize(900, 600);
        content->OnTutoChanged();
        return *content;
    }
    // The window holds a plain pointer to the controller, so it has to go before the base fixture
    // takes its own state down.
    void TearDown() override
    {
        content.reset();
        TutoEditorPanelTest::TearDown();
    }
    // Calls the item's own paint only, without its child components, and reads the leftmost pixel
    // at half height, where the outline runs.
    static juce::Colour EdgeOf(TutoEditor::TutoStepItem& item)
    {
        juce::Image image(juce::Image::ARGB, item.getWidth(), item.getHeight(), true);
        juce::Graphics g(image);
        item.paint(g);
        return image.getPixelAt(0, item.getHeight() / 2);
    }
    std::unique_ptr<ContentWindow> content;
};

// The left column is 300 wide and fills the height exactly: 30 for the toolbar, 540 for the list
// and 30 for the buttons make 600. The step editor takes the remaining 600 x 600.
TEST_F(ContentWindowTest, TheListAndTheButtonsTakeTheirPlacesAndOnlyTheCurrentStepIsOutlined)
{
    ContentWindow& c = Build(Screen("title=\"one\"") + Screen("title=\"two\"") + Screen("title=\"three\""));
    // Step indices start at 0, so this selects the item named "Step 2".
    controller->SelectStep(1);
    EXPECT_EQ(c.GetToolbar().getBounds(), juce::Rectangle<int>(0, 0, 300, 30));
    EXPECT_EQ(c.GetStepViewport().getBounds(), juce::Rectangle<int>(0, 30, 280, 540));
    // Three items of 35 each; the list is as high as its content, not as its viewport.
    EXPECT_EQ(c.GetStepList().getHeight(), 105);
    ASSERT_EQ(c.GetItems().size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        TutoEditor::TutoStepItem& item = *c.GetItems()[static_cast<std::size_t>(k)];
        EXPECT_EQ(item.getBounds(), juce::Rectangle<int>(20, 35 * k, 240, 35));
        EXPECT_EQ(item.getName(), "Step " + juce::String(k + 1));
        EXPECT_EQ(item.IsSelected(), k == 1);
        EXPECT_EQ(EdgeOf(item), juce::Colour(k == 1 ? 0xFF007491 : 0xFF27272D)) << k;
        // These bounds are relative to the item, so they are the same in every row.
        EXPECT_EQ(item.GetRemoveButton().getBounds(), juce::Rectangle<int>(170, 7, 50, 20));
    }
    // Three buttons of 80 start at x = 20 and end at 260, in line with the items, which span 20 to
    // 260.
    EXPECT_EQ(c.GetNewStepButton().getBounds(), juce::Rectangle<int>(20, 570, 80, 30));
    EXPECT_EQ(c.GetMoveUpButton().getBounds(), juce::Rectangle<int>(100, 570, 80, 30));
    EXPECT_EQ(c.GetMoveDownButton().getBounds(), juce::Rectangle<int>(180, 570, 80, 30));
    EXPECT_EQ(c.GetStepEditor().getBounds(), juce::Rectangle<int>(300, 0, 600, 600));
    EXPECT_TRUE(c.GetStepEditor().isVisible());
    EXPECT_TRUE(c.GetNewStepButton().isVisible());
}

TEST_F(ContentWindowTest, LongTitlesAreCutAndLineFeedsDropped)
{
    ContentWindow& c = Build(Screen("title=\"one\""));
    // The title is changed in the step directly, which the window cannot notice, so the refresh on
    // the next line is needed.
    controller->GetSteps()[0]->title = "Line\n" + std::string(60, 'x');
    c.OnTutoChanged();
    // The label keeps 50 characters: 4 of "Line" and 46 of the 60 x. The line feed does not use up
    // one of the 50, or only 45 x would remain.
    EXPECT_EQ(c.GetItems()[0]->GetTitleLabel().getText(), "Line" + juce::String(std::string(46, 'x')));
}

TEST_F(ContentWindowTest, StepsMoveWithinTheirBoundsInTheListAndTheDocument)
{
    ContentWindow& c = Build(Screen("title=\"one\"") + Screen("title=\"two\"") + Screen("title=\"three\""));
    const std::vector<std::string> order{"one", "two", "three"};
    controller->SelectStep(0);
    ClickButton(c.GetMoveUpButton());
    EXPECT_EQ(ScreenTitles(), order) << "the first step does not move up";
    controller->SelectStep(2);
    ClickButton(c.GetMoveDownButton());
    EXPECT_EQ(ScreenTitles(), order) << "the last step does not move down";

    controller->SelectStep(1);
    ClickButton(c.GetMoveDownButton());
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"one", "three", "two"}));
    ASSERT_EQ(c.GetItems().size(), 3u);
    EXPECT_EQ(c.GetItems()[2]->GetTitleLabel().getText(), "two");
    EXPECT_TRUE(c.GetItems()[2]->IsSelected()) << "the moved step stays current";
    EXPECT_EQ(controller->GetCurrentStep()->title, "two");

    // The step goes from index 2 to 1 and then to 0. The second click moves the same step only
    // because the selection travels with it.
    ClickButton(c.GetMoveUpButton());
    ClickButton(c.GetMoveUpButton());
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"two", "one", "three"}));
    EXPECT_EQ(controller->GetSteps()[0]->title, "two");
}

TEST_F(ContentWindowTest, ItemClicksSelectAndRemoveAndNewStepAddsAfterTheCurrent)
{
    ContentWindow& c = Build(Screen("title=\"one\"") + Screen("title=\"two\"") + Screen("title=\"three\""));
    // Items are fetched anew for each click, because a change rebuilds the list and a kept
    // reference could point to a deleted item.
    ClickButton(*c.GetItems()[2]);
    EXPECT_EQ(controller->GetCurrentStep()->title, "three");
    EXPECT_TRUE(c.GetItems()[2]->IsSelected());

    ClickButton(c.GetItems()[0]->GetRemoveButton());
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"two", "three"}));
    ASSERT_EQ(c.GetItems().size(), 2u) << "the list is rebuilt";

    // With "two" selected at index 0, the new step lands at index 1, before "three", gets the
    // default title and becomes the current one.
    controller->SelectStep(0);
    ClickButton(c.GetNewStepButton());
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"two", "No Title", "three"}));
    ASSERT_EQ(c.GetItems().size(), 3u);
    EXPECT_TRUE(c.GetItems()[1]->IsSelected());
}

TEST_F(ContentWindowTest, WithoutATutorialOnlyTheToolbarAndTheEmptyListShow)
{
    // Build is not used here because it always loads a tutorial; the controller is opened and left
    // without one.
    Open();
    content = std::make_unique<ContentWindow>(controller.get());
    content->setSize(900, 600);
    content->OnTutoChanged();
    EXPECT_TRUE(content->GetToolbar().isVisible());
    EXPECT_TRUE(content->GetStepViewport().isVisible());
    EXPECT_TRUE(content->GetItems().empty());
    EXPECT_FALSE(content->GetStepEditor().isVisible());
    EXPECT_FALSE(content->GetNewStepButton().isVisible());
    EXPECT_FALSE(content->GetMoveUpButton().isVisible());
    EXPECT_FALSE(content->GetMoveDownButton().isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
