// The debug tool's controller on a small tree: Alt+click selection, the
// deselect timer, deletion of the selection, the rebuild and repaint-zone
// buttons over a base view, and the window layout.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/debug/DebugController.h"

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/debug/SmartComponentMover.h"
#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

// Replacing Rebuild with a counter separates asking for a rebuild from running one: the test can
// see the announcement go out while the count stays 0.
class CountingBaseView : public DeclarativeUI::BaseView
{
public:
    using BaseView::BaseView;
    void Rebuild() override { ++rebuilds; }
    int rebuilds = 0;
};

class DebugControllerTest : public ::testing::Test
{
protected:
    // The press and the current position are the same point, (2, 2), so the event describes a
    // click without a drag. Alt is the one modifier it can carry.
    juce::MouseEvent Event(juce::Component* target, bool alt) const
    {
        DeclarativeUI::MouseState state;
        state.component = target;
        state.x = state.downX = 2.0f;
        state.y = state.downY = 2.0f;
        state.mods = alt ? juce::ModifierKeys::altModifier : 0;
        return DeclarativeUI::MakeMouseEvent(state);
    }
    // The controller's handler is called directly, so a and b work without having the controller
    // in their listener lists. A test that depends on other notices from a component has to
    // register the controller itself.
    void Click(DeclarativeUI::SmartComponent& c, bool alt) { controller.onSmartComponentClicked(&c, Event(&c, alt)); }
    /** A click on a tool button as the button reports it: a toggle flips
        its state on release, before the click goes to the listeners. */
    void Press(Button& button)
    {
        if (button.IsToggleable())
            button.SetToggleState(!button.GetToggleState());
        controller.onSmartComponentClicked(&button, Event(&button, false));
    }
    bool Selected(DeclarativeUI::SmartComponent& c) const { return c.IsDeveloperSelected(); }

    // Members are destroyed in reverse order, so the controller goes first and a component it
    // still has selected is alive at that moment. Keep both components declared above it.
    DeclarativeUI::SmartComponent a{"A"};
    DeclarativeUI::SmartComponent b{"B"};
    DebugController controller{nullptr, false};
};

TEST_F(DebugControllerTest, AltClickSelectsSwitchesAndDeselectsOnTheTimer)
{
    Click(a, false);
    EXPECT_EQ(controller.GetSelected(), nullptr) << "a plain click changes nothing";

    Click(a, true);
    EXPECT_EQ(controller.GetSelected(), &a);
    EXPECT_TRUE(Selected(a));
    EXPECT_EQ(controller.GetMover().GetEditedComponent(), &a);
    EXPECT_EQ(controller.GetParamEditor().GetEditedComponent(), &a);

    Click(b, true);
    EXPECT_FALSE(a.IsDeveloperSelected()) << "the old selection clears at once";
    EXPECT_EQ(controller.GetSelected(), &b);

    // A second Alt+click on the selected widget just starts the timer. Selecting another widget,
    // as above, takes effect at once.
    Click(b, true);
    EXPECT_TRUE(controller.IsDeselectPending());
    EXPECT_EQ(controller.GetSelected(), &b) << "the same widget deselects only when the timer fires";
    // Calling the callback by hand stands for the timer firing, so the test needs neither a
    // running message loop nor a wait.
    controller.timerCallback();
    EXPECT_EQ(controller.GetSelected(), nullptr);
    EXPECT_FALSE(b.IsDeveloperSelected());
    EXPECT_EQ(controller.GetMover().GetEditedComponent(), nullptr);
    EXPECT_FALSE(controller.IsDeselectPending());
}

TEST_F(DebugControllerTest, DeletingTheSelectionDetachesBothEditors)
{
    // The component lives on the heap so that it can be deleted while it is still the selection.
    auto doomed = std::make_unique<DeclarativeUI::SmartComponent>("doomed");
    // Click bypasses the listener list, so this registration is a separate step. It makes the
    // controller one of the listeners when the destructor runs.
    doomed->AddListener(&controller);
    Click(*doomed, true);
    doomed.reset();
    EXPECT_EQ(controller.GetSelected(), nullptr);
    EXPECT_EQ(controller.GetMover().GetEditedComponent(), nullptr);
    EXPECT_EQ(controller.GetParamEditor().GetEditedComponent(), nullptr);
}

TEST_F(DebugControllerTest, RebuildCopiesAnnouncesAndSchedulesAndRepaintZonesFollowTheToggle)
{
    // Both buttons are pressed before any base view is set, and the controller has to cope with
    // that. The repaint press also flips that button's toggle, which matters further down.
    Press(controller.GetRebuildButton());
    Press(controller.GetRepaintButton());

    DeclarativeUI::ViewComp root("root");
    CountingBaseView base(nullptr, &root, true);
    controller.SetBaseView(&base);
    int announced = 0;
    // The signal fires during the press itself, while the rebuild waits for a timer that does not
    // run inside this test. Hence one announcement and no rebuild.
    root.GuiWillRebuild().connect([&announced] { ++announced; });
    Press(controller.GetRebuildButton());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(base.rebuilds, 0) << "the rebuild itself runs from the base view's timer";

    // The press made without a base view left the toggle flipped. Setting it back to false gives
    // the next press a known start: false becomes true and the zones show, then true becomes false
    // and they hide.
    controller.GetRepaintButton().SetToggleState(false);
    Press(controller.GetRepaintButton());
    EXPECT_TRUE(controller.GetRepaintButton().GetToggleState());
    EXPECT_TRUE(root.IsShowingRepaints());
    Press(controller.GetRepaintButton());
    EXPECT_FALSE(root.IsShowingRepaints());
}

TEST_F(DebugControllerTest, LaysOutThePanelsAndButtonsForTheWindowWidth)
{
    controller.setSize(500, 680);
    controller.UpdateChildrenBounds();
    // The panels stack from the top: the mover takes 0 to 250 and the parameter editor 250 to 430,
    // both over the full width.
    EXPECT_EQ(controller.GetMover().getBounds(), juce::Rectangle<int>(0, 0, 500, 250));
    EXPECT_EQ(controller.GetParamEditor().getBounds(), juce::Rectangle<int>(0, 250, 500, 180));
    // Three buttons of 140 with gaps of 10 take 440 of the 500 pixels, which leaves 30 on each
    // side. The left edges are therefore 30, 30 + 150 = 180 and 180 + 150 = 330.
    EXPECT_EQ(controller.GetRebuildButton().getBounds(), juce::Rectangle<int>(30, 630, 140, 35));
    EXPECT_EQ(controller.GetRepaintButton().getBounds(), juce::Rectangle<int>(180, 630, 140, 35));
    EXPECT_EQ(controller.GetWidgetEditorButton().getBounds(), juce::Rectangle<int>(330, 630, 140, 35));
    EXPECT_EQ(controller.GetRepaintButton().GetText(), "Show Repaint Zones");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test
