// The top-level panel's keyboard focus on a desktop window (the toolkit
// gives focus only to components with a peer).

#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <memory>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;

class TopLevelFocusTest : public ::testing::Test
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
        root = std::make_unique<SmartComponent>("P");
        root->setBounds(0, 0, 200, 200);
        x = new SmartComponent("X");
        x->setBounds(0, 0, 20, 20);
        x->setWantsKeyboardFocus(true);
        root->addAndMakeVisible(x);
        root->AddNamedChild(x);
        panel = new ZTopLevelComponent("T", ZTopLevelComponent::kCenterOnOpening);
        panel->setBounds(0, 0, 100, 40);
        auto* inside = new SmartComponent("Inside");
        inside->setBounds(0, 0, 10, 10);
        inside->setWantsKeyboardFocus(true);
        panel->addAndMakeVisible(inside);
        panel->AddNamedChild(inside);
        root->addChildComponent(panel);
        root->AddNamedChild(panel);
        panel->UpdateAfterChildrenLoading();
        root->addToDesktop(0);
        root->setVisible(true);
    }
    void TearDown() override
    {
        root->removeFromDesktop();
        root.reset();
    }

    std::unique_ptr<SmartComponent> root;
    SmartComponent* x = nullptr;
    ZTopLevelComponent* panel = nullptr;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(TopLevelFocusTest, ThePanelTakesTheFocusAndGivesItBackEvenAfterAResizeWhileOpen)
{
    x->grabKeyboardFocus();
    ASSERT_TRUE(x->hasKeyboardFocus(false)) << "the root needs a window";
    panel->Show();
    EXPECT_TRUE(panel->hasKeyboardFocus(true));
    EXPECT_EQ(panel->GetFocusComponent(), x);

    panel->FindChildRecursive("Inside", false)->grabKeyboardFocus();
    panel->setSize(120, 50);
    EXPECT_EQ(panel->GetFocusComponent(), x) << "a focus inside the panel is not remembered";
    EXPECT_EQ(panel->getPosition(), juce::Point<int>(40, 75)) << "re-placed by the new Show";

    panel->Hide();
    EXPECT_TRUE(x->hasKeyboardFocus(false));
    EXPECT_EQ(panel->GetFocusComponent(), nullptr);
}

TEST_F(TopLevelFocusTest, ARememberedFocusComponentDeletedWhileOpenIsForgotten)
{
    x->grabKeyboardFocus();
    panel->Show();
    ASSERT_EQ(panel->GetFocusComponent(), x);
    root->DeleteNamedChild(x);
    EXPECT_EQ(panel->GetFocusComponent(), nullptr);
    panel->Hide();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(TopLevelFocusTest, APanelOpenedOverAnOpenOneGivesItTheKeyboardBackUnlessTheUserWasElsewhere)
{
    /** Counts the times the keyboard is handed back to it. */
    struct Below : ZTopLevelComponent
    {
        Below() : ZTopLevelComponent("B", kCenterOnOpening) {}
        void TakeBackFocus() override
        {
            ++takenBack;
            ZTopLevelComponent::TakeBackFocus();
        }
        int takenBack = 0;
    };
    auto* below = new Below();
    below->setBounds(0, 0, 150, 150);
    root->addChildComponent(below);
    root->AddNamedChild(below);
    below->UpdateAfterChildrenLoading();
    below->toBack();

    x->grabKeyboardFocus();
    below->Show();
    ASSERT_TRUE(below->hasKeyboardFocus(true));
    // What the popup below does once its Ok is pressed: the edit ends, and
    // nothing holds the keyboard when the reason opens over it.
    below->giveAwayKeyboardFocus();
    panel->Show();
    EXPECT_EQ(panel->GetCoveredPanel(), below);
    EXPECT_TRUE(panel->hasKeyboardFocus(true));
    panel->Hide();
    EXPECT_EQ(below->takenBack, 1);
    EXPECT_TRUE(below->hasKeyboardFocus(true)) << "not the component focused before the popup below opened";
    EXPECT_EQ(panel->GetCoveredPanel(), nullptr);

    // Opened while the user was outside the panel below: the keyboard goes
    // back where they were.
    x->grabKeyboardFocus();
    panel->Show();
    panel->Hide();
    EXPECT_TRUE(x->hasKeyboardFocus(false));
    EXPECT_EQ(below->takenBack, 1);

    // The panel below closed first: the one above gives the keyboard back as
    // if it had been alone.
    below->grabKeyboardFocus();
    panel->Show();
    below->Hide();
    panel->Hide();
    EXPECT_EQ(below->takenBack, 1);
    EXPECT_FALSE(below->hasKeyboardFocus(true));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
