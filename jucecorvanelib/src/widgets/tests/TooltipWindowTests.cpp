// The help bubble on a real desktop: where it opens, what kind of window it
// is, its fade and its teardown.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"
#include "jucecorvanelib/src/widgets/Tooltip.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;

// Gives each test a root window on the desktop with a small widget in it, and a clock that moves
// only when the test changes now.
class BubbleOnScreen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display is prepared before the initialiser starts JUCE's GUI side, which is then
        // shared by the whole suite.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Released here because a static member would otherwise keep JUCE running until the program's
    // static objects are destroyed.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        root.setBounds(100, 100, 300, 200);
        widget.setBounds(50, 60, 40, 20);
        root.addAndMakeVisible(widget);
        root.addToDesktop(0);
        root.setVisible(true);
        // A fatal failure in SetUp skips the test body, so no test runs with a widget that is not
        // on screen.
        ASSERT_TRUE(widget.isShowing()) << "the widget needs a window";
        // Counted once the root is on the desktop, so the root is included and a later difference
        // comes from the bubble.
        windowsBefore = juce::Desktop::getInstance().getNumComponents();
    }
    void TearDown() override { root.removeFromDesktop(); }

    SmartComponent root{"root"};
    SmartComponent widget{"knob"};
    int windowsBefore = 0;
    std::uint32_t now = 1000;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(BubbleOnScreen, OpensNextToTheWidgetWithoutTakingTheFocusAndFadesAway)
{
    {
        // The manager holds a plain pointer to the bubble and is declared after it, so it is
        // destroyed first. The block ends both before the windows are counted.
        auto bubble = std::make_unique<Tooltip>([this] { return now; });
        TextTooltipManager manager(bubble.get());
        widget.GetTooltipSettings().text = "Cutoff frequency of the filter";
        manager.Register(&widget, &widget);
        widget.mouseEnter(DeclarativeUI::Test::EventOn(widget));

        ASSERT_TRUE(bubble->isOnDesktop());
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_TRUE(bubble->isAlwaysOnTop());
        EXPECT_EQ(bubble->getAlpha(), 1.0f);
        EXPECT_FALSE(bubble->hasKeyboardFocus(true));
        const int flags = bubble->getPeer()->getStyleFlags();
        // Each style flag is a bit in the mask, so it is tested alone and other flags may be set
        // too.
        EXPECT_NE(flags & juce::ComponentPeer::windowIsTemporary, 0);
        EXPECT_NE(flags & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
        EXPECT_EQ(bubble->getComponentEffect(), nullptr) << "no drop shadow";

        int width = 0;
        int height = 0;
        bubble->getContentSize(width, height);
        // The layout's size is cut to whole pixels before the 16 is added: a width of 200.7 gives
        // 216.
        EXPECT_EQ(width, static_cast<int>(bubble->GetLayout().getWidth()) + 16);
        EXPECT_EQ(height, static_cast<int>(bubble->GetLayout().getHeight()) + 16);
        EXPECT_LE(bubble->GetLayout().getWidth(), 256.0f);
        EXPECT_GT(bubble->GetLayout().getNumLines(), 0);

        const juce::Rectangle<int> target = widget.getScreenBounds();
        // The window keeps the toolkit's 15 px margin around the drawn bubble.
        const juce::Rectangle<int> drawn = bubble->getScreenBounds().reduced(15);
        EXPECT_EQ(drawn.getHeight(), height);
        EXPECT_FALSE(drawn.intersects(target)) << "points at the widget without covering it";
        // Growing the widget's area by 20 on each side sets how far off the bubble may open. With
        // the check before, it must be close but not overlapping.
        EXPECT_TRUE(drawn.intersects(target.expanded(20))) << "next to it";

        widget.mouseExit(DeclarativeUI::Test::EventOn(widget));
        // The fade follows the injected clock and is carried out by Tick, so one step of 100 and
        // one tick finish it without real waiting.
        now += 100;
        bubble->Tick();
        EXPECT_FALSE(bubble->isVisible());
    }
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windowsBefore) << "no window left behind";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
