// What the shell's commands and the standalone application change in an
// editor's GUI: anti-aliasing, the frame limit and the focus of the
// first-start pop-up. Runs in the program whose environment sets up the
// display.

#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** The controller's own hooks, not the recording ones of the test controller. */
class HookController : public TestController
{
public:
    // Naming BaseController in the call bypasses virtual dispatch, so its own code runs even where
    // TestController overrides the hook. The two forwards below do the same.
    void AntiAliasing(bool on) { BaseController::ApplyAntiAliasing(on); }
    void FrameLimit(std::int32_t limit) { BaseController::ApplyFrameLimit(limit); }
    void FocusPopup() { BaseController::FocusFirstStartPopup(); }
    // The controller owns the root. A second call destroys the previous one, so a reference from
    // an earlier call must not be used after it.
    JucedViewComp& MakeRoot()
    {
        mRootViewComponent = std::make_unique<JucedViewComp>();
        return *mRootViewComponent;
    }
    // Writes the flag at index 0 only, as 1 or 0; no editor is opened.
    void SetEditorOpenFlag(bool open) { mEditorOpen[0].store(open ? 1 : 0); }
    using BaseController::FindShownFirstStartPopup;
};

TEST(EditorHooks, WithoutARootNothingHappens)
{
    HookController controller;
    controller.AntiAliasing(true);
    controller.FrameLimit(0);
    controller.SetEditorOpenFlag(true);
    controller.FocusPopup();
    EXPECT_EQ(controller.FindShownFirstStartPopup(), nullptr);
}

TEST(EditorHooks, AntiAliasingAndFrameLimitReachTheRootsContext)
{
    HookController controller;
    JucedViewComp& root = controller.MakeRoot();
    controller.AntiAliasing(true);
    EXPECT_TRUE(root.IsMultisampling());
    controller.AntiAliasing(false);
    EXPECT_FALSE(root.IsMultisampling());

    // Limits below 1 come back as 1, so 0 and -3 both read 1, while 1 and 60 are kept as given.
    for (const auto& [limit, expected] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{1, 1}, std::pair{60, 60}})
    {
        controller.FrameLimit(limit);
        EXPECT_EQ(root.GetMaxFrameRate(), expected) << limit;
    }
}

TEST(EditorHooks, OnlyAShownPopupOfAnOpenEditorTakesTheFocus)
{
    HookController controller;
    JucedViewComp& root = controller.MakeRoot();
    root.setBounds(0, 0, 200, 100);
    juce::Component holder;
    holder.setName("Tutorials");
    juce::Component popup;
    popup.setName("First Start MessagePopup");
    popup.setWantsKeyboardFocus(true);
    // The popup is a grandchild of the root, so the search has to look deeper than the root's
    // direct children.
    holder.addAndMakeVisible(popup);
    root.addAndMakeVisible(holder);
    root.setVisible(true);
    // JUCE gives keyboard focus only to a component that is showing, which needs a native window
    // at the top and every parent visible.
    root.addToDesktop(0);

    // Everything is visible by now, so the closed flag alone has to turn the popup down.
    controller.SetEditorOpenFlag(false);
    EXPECT_EQ(controller.FindShownFirstStartPopup(), nullptr) << "editor closed";

    controller.SetEditorOpenFlag(true);
    popup.setVisible(false);
    EXPECT_EQ(controller.FindShownFirstStartPopup(), nullptr) << "hidden";

    popup.setVisible(true);
    EXPECT_EQ(controller.FindShownFirstStartPopup(), &popup);
    controller.FocusPopup();
    // With false, focus held by a child of the popup would not count.
    EXPECT_TRUE(popup.hasKeyboardFocus(false));

    // The holder and the popup are locals destroyed before the controller and its root, so the
    // tree is taken apart while all of them still exist.
    root.removeChildComponent(&holder);
    root.removeFromDesktop();
}

} // namespace
} // namespace Corvane::WrapperLib::Test
