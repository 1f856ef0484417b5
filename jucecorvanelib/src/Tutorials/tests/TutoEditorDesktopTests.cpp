// The tutorial editor window on a desktop inside the test's own virtual X
// server: opened through the GUI's tutorial engine in sound-design mode,
// placed in the display's middle, driven by real pointer clicks and closed
// by its title bar's close button.

#include "jucecorvanelib/src/Tutorials/Editor/ContentWindow.h"
#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorWindow.h"
#include "jucecorvanelib/src/Tutorials/tests/TutoEditorPanelSupport.h"
#include "jucecorvanelib/src/graphics/QueuedWindowEvents.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestPointer.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using TutoEditor::GetTutorialEditorWindow;
using TutoEditor::TutoEditorWindow;

// Drives the tutorial editor's top-level window with real pointer events and checks what the user
// would see. The display is prepared and JUCE initialised once for the suite; each test then
// writes its tutorials, builds the GUI with Open and opens the window through the action's slot,
// which obeys the sound-design flag of the presets. Clicks inside the editor travel through the X
// server and the message loop, so their results are polled for, while clicks on the GUI go
// straight to a component's handler. The window is one shared instance, which TearDown closes
// before the base fixture takes down its part.
class DesignerPresets : public TutorialPresetManager
{
public:
    bool IsSoundDesignModeOn() const override { return designing; }
    bool designing = false;
};

/** Whether the component paints its highlight. */
bool IsHighlighted(SmartComponent& component)
{
    // The sizes are raised to at least 1 so that even an empty component has a pixel to read. The
    // image starts out transparent, so whatever alpha is found later was painted by DrawBorder.
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.DrawBorder(g);
    // Only the centre is sampled, for instance 150,80 in a 300 by 160 component, so the highlight
    // has to cover the middle: an outline along the edges alone does not count.
    return image.getPixelAt(component.getWidth() / 2, component.getHeight() / 2).getAlpha() > 0;
}

/** Every mouse press and release the desktop's components receive, for the
    message of a failed wait. */
class MouseTrace : public juce::MouseListener
{
public:
    // The desktop keeps a plain pointer to the listener, so the destructor has to take it off
    // again.
    MouseTrace() { juce::Desktop::getInstance().addGlobalMouseListener(this); }
    ~MouseTrace() override { juce::Desktop::getInstance().removeGlobalMouseListener(this); }
    void mouseDown(const juce::MouseEvent& e) override
    {
        ++downs;
        Note("down", e);
    }
    void mouseUp(const juce::MouseEvent& e) override { Note("up", e); }
    std::string text;
    // Never set back, unlike the text: ClickAt compares it with its value just before the press,
    // so clearing the text between clicks does not disturb it.
    int downs = 0;

private:
    void Note(const char* what, const juce::MouseEvent& e)
    {
        const juce::Point<int> at = e.getScreenPosition();
        text += std::string(what) + " on '" +
                (e.eventComponent != nullptr ? e.eventComponent->getName().toStdString() : std::string("?")) +
                "' at " + std::to_string(at.x) + "," + std::to_string(at.y) + "; ";
    }
};

class TutoEditorDesktopTest : public TutoEditorPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        // Comes before the initialiser because JUCE connects to the X server while it starts up.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Released here and not left to static destruction, so JUCE shuts down while the rest of the
    // program is still whole.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        TutoEditorPanelTest::SetUp();
        presets = &designer;
    }
    void TearDown() override
    {
        // Also reached when a test has already closed the window itself, or stopped early at a
        // failed assertion with the window still open.
        TutoEditor::CloseTutorialEditor();
        TutoEditorPanelTest::TearDown();
    }
    /** Turns of the loop, as a host's run loop turns them: with the X
        events a round trip (the desktop's pointer polling) already read. */
    template <typename Condition>
    static bool RunUntil(Condition condition)
    {
        // Gives up after 500 turns of 5 ms, about 2.5 seconds. The condition is tested before the
        // first turn and once more on return, so it may run again after it has held and must have
        // no side effects.
        for (int round = 0; round < 500 && !condition(); ++round)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            DispatchQueuedWindowEvents();
        }
        return condition();
    }
    /** Releases only once the window handled the press, as a user's click
        lasts longer than a turn of the loop. */
    void ClickAt(juce::Point<int> at)
    {
        // The pointer arrives first and the loop gets 20 ms, so that the window knows the new
        // position before the button goes down.
        pointer.MoveTo(at.x, at.y);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        DispatchQueuedWindowEvents();
        const int before = trace.downs;
        pointer.Press();
        // The result is not checked: after a timeout the button is still released, and the
        // caller's own wait then fails and prints the trace.
        RunUntil([&] { return trace.downs > before; });
        pointer.Release();
    }
    /** A click on a GUI component, as its mouse handler receives it. */
    void ClickInGui(const std::string& name)
    {
        SmartComponent& target = Component(name);
        // No X event is involved, so MouseTrace sees nothing of it and no turn of the loop is
        // needed before checking the effect.
        target.mouseUp(MakeMouseEvent({1, 1, &target, 1, 1, juce::ModifierKeys::leftButtonModifier}));
    }
    void OpenThroughTheSlot()
    {
        CallSlot<void()>(*action, "OpenTutorialEditor");
    }

    DesignerPresets designer;
    Corvane::Test::XTestPointer pointer;
    // Made with each fixture, after SetUpTestSuite, and gone before TearDownTestSuite, so JUCE is
    // up for as long as it listens.
    MouseTrace trace;
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> TutoEditorDesktopTest::sInitialiser;

TEST_F(TutoEditorDesktopTest, TheSlotOpensOneWindowInSoundDesignModeOnly)
{
    WriteTutorial("Intro.xml", Screen("title=\"one\""));
    Open();
    OpenThroughTheSlot();
    EXPECT_EQ(GetTutorialEditorWindow(), nullptr) << "not in sound-design mode";

    designer.designing = true;
    // Counted just before the slot is called, so the difference of one stands for the editor
    // window alone.
    const int before = juce::Desktop::getInstance().getNumComponents();
    OpenThroughTheSlot();
    TutoEditorWindow* window = GetTutorialEditorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), before + 1);
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getName(), "Tutorial Editor");
    EXPECT_EQ(window->getBackgroundColour(), juce::Colour(0xFFF0F0F0));
    const juce::Rectangle<int> area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const int w = area.getWidth();
    const int h = area.getHeight();
    // Integer arithmetic throughout. On a 1600 by 1000 area at 0,0 this gives x = 800 - 600 = 200,
    // y = 500 - 437 = 63, width 1200 and height 800: centred across, a little above the middle
    // down.
    EXPECT_EQ(window->getBounds(),
              juce::Rectangle<int>(area.getX() + w / 2 - 6 * w / 16, area.getY() + h / 2 - 7 * h / 16, 6 * w / 8, 4 * h / 5));
    window->GetController().LoadTutoFromName("Intro");
    window->GetController().SetSelectionMode(TutoEditor::SelectionMode::ComponentSelection);
    ClickInGui("Main Viewport");
    EXPECT_TRUE(IsHighlighted(Component("Main Viewport"))) << "the controller hears the GUI's clicks";

    OpenThroughTheSlot();
    EXPECT_EQ(GetTutorialEditorWindow(), window) << "a second call opens none";
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), before + 1);
}

TEST_F(TutoEditorDesktopTest, PointerClicksAddStepsAndTheCloseButtonDeletesTheWindow)
{
    WriteTutorial("Intro.xml", Screen("title=\"one\"") + Screen("title=\"two\""));
    Open();
    ASSERT_TRUE(pointer.IsAvailable());
    designer.designing = true;
    OpenThroughTheSlot();
    TutoEditorWindow* window = GetTutorialEditorWindow();
    ASSERT_NE(window, nullptr);
    TutoEditor::TutoEditorController& c = window->GetController();
    c.LoadTutoFromName("Intro");
    TutoEditor::ContentWindow& content = window->GetContent();
    ASSERT_EQ(content.GetItems().size(), 2u);
    // The screen positions used below mean something only once the window has a peer and is
    // showing.
    ASSERT_TRUE(RunUntil([&] { return window->getPeer() != nullptr && window->isShowing(); }));

    ClickAt(content.GetNewStepButton().getScreenBounds().getCentre());
    ASSERT_TRUE(RunUntil([&] { return content.GetItems().size() == 3u; })) << "events: " << trace.text;
    EXPECT_EQ(c.GetCurrentStep()->title, "No Title");
    EXPECT_TRUE(content.GetItems()[1]->IsSelected()) << "the new step follows the current one and is current";

    // The new step went in at index 1, between the current "one" and "two", so "two" has moved
    // from index 1 to 2.
    ClickAt(content.GetItems()[2]->getScreenBounds().getCentre().translated(-60, 0));
    ASSERT_TRUE(RunUntil([&] { return c.GetCurrentStep()->title == "two"; })) << "events: " << trace.text;

    // A highlight left on in the GUI goes with the window.
    c.SetSelectionMode(TutoEditor::SelectionMode::ComponentSelection);
    ClickInGui("Main Viewport");
    ASSERT_TRUE(IsHighlighted(Component("Main Viewport")));
    juce::Button* close = window->getCloseButton();
    ASSERT_NE(close, nullptr);
    trace.text.clear();
    // Copied before the click, because the button is deleted with the window. The failure message
    // may still ask the window for its bounds: it is evaluated only when the wait failed, while
    // the window still exists.
    const juce::Rectangle<int> closeBounds = close->getScreenBounds();
    ClickAt(closeBounds.getCentre());
    ASSERT_TRUE(RunUntil([] { return GetTutorialEditorWindow() == nullptr; }))
        << "close button at " << closeBounds.toString() << ", window at " << window->getScreenBounds().toString()
        << ", showing " << window->isShowing() << "; events: " << trace.text;
    EXPECT_FALSE(IsHighlighted(Component("Main Viewport")));
    ClickInGui("Main Viewport");
    EXPECT_FALSE(IsHighlighted(Component("Main Viewport"))) << "the GUI's clicks reach no editor";
}

TEST_F(TutoEditorDesktopTest, AFocusedButtonIsMoreSaturated)
{
    WriteTutorial("Intro.xml", Screen("title=\"one\""));
    Open();
    designer.designing = true;
    OpenThroughTheSlot();
    TutoEditorWindow* window = GetTutorialEditorWindow();
    ASSERT_NE(window, nullptr);
    window->GetController().LoadTutoFromName("Intro");
    juce::TextButton& button = window->GetContent().GetNewStepButton();
    ASSERT_TRUE(RunUntil([&] { return window->getPeer() != nullptr && window->isShowing(); }));
    window->toFront(true);
    button.setWantsKeyboardFocus(true);
    button.grabKeyboardFocus();
    // The X server hands over focus asynchronously, so it is waited for. The button can take it
    // only when its window is showing and it accepts keyboard focus.
    ASSERT_TRUE(RunUntil([&] { return button.hasKeyboardFocus(true); }));
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g(image);
    // Drawn straight into an image with the two state flags, highlighted and down, false, so that
    // focus is the one state in play.
    button.getLookAndFeel().drawButtonBackground(g, button, juce::Colour(0xFF008000), false, false);
    // This green is already fully saturated, so the factor 1.3 is capped and red stays 0 and green
    // 128. The tolerance of 2 leaves room for rounding.
    const juce::Colour expected = juce::Colour(0xFF008000).withMultipliedSaturation(1.3f);
    const juce::Colour actual = image.getPixelAt(button.getWidth() / 2, button.getHeight() / 2);
    EXPECT_NEAR(actual.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR(actual.getRed(), expected.getRed(), 2) << "saturation capped at 1";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
