/*
 * Checks how a component folds redraws, passes visibility and events down its subtree, and handles
 * colours. Most tests share a small tree whose components count their draws and record the events
 * they receive, while their visibility signals go into one common list. Slots are looked up by
 * name and called through their type-erased holder. Refresh timers are never waited for: the tests
 * call timerCallback themselves, so each window ends exactly where the test says.
 */
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry;

namespace
{

/** Calls a registered slot as the UI file's connections would. */
template <typename Signature, typename... Arguments>
void CallSlot(SysexComponent& component, const std::string& name, Arguments&&... arguments)
{
    // Signature must be spelled out by the caller and match the registered slot exactly, since
    // any_cast does not convert between function types and throws on a mismatch.
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    boost::any_cast<std::function<Signature>>(entry.holder)(std::forward<Arguments>(arguments)...);
}

/** root → parent → (child, grandchild under child); all ready. */
struct Tree : ::testing::Test
{
    // Declared first so that JUCE is initialised before the components, which use timers, and shut
    // down only after they are destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    SysexComponent mRoot{"root"};
    // These three only observe; ownership lies with the parents, up to mRoot.
    CountingComponent* mParent = nullptr;
    CountingComponent* mChild = nullptr;
    CountingComponent* mGrandchild = nullptr;
    std::vector<std::string> mSignals;

    void SetUp() override
    {
        auto parent = std::make_unique<CountingComponent>("parent");
        auto child = std::make_unique<CountingComponent>("child");
        auto grandchild = std::make_unique<CountingComponent>("grandchild");
        // The raw pointers must be taken before the moves below, which leave the unique_ptrs
        // empty.
        mParent = parent.get();
        mChild = child.get();
        mGrandchild = grandchild.get();
        child->AddChild(std::move(grandchild));
        parent->AddChild(std::move(child));
        mRoot.AddChild(std::move(parent));
        // Goes from the leaf upwards, so each component is told that its children are built only
        // after they are ready themselves.
        for (auto* component : {mGrandchild, mChild, mParent})
        {
            component->OnChildrenBuilt();
            // A copy, because the lambdas keep the title beyond this iteration.
            const std::string title = component->GetTitle();
            component->mHidden.connect([this, title] { mSignals.push_back(title + " Hidden"); });
            component->mShown.connect([this, title] { mSignals.push_back(title + " Shown"); });
            component->mVisibilityChanged.connect(
                [this, title](int v) { mSignals.push_back(title + " VisibilityChanged(" + std::to_string(v) + ")"); });
        }
    }
};

} // namespace

// The first SetText draws at once and opens the window. The nine that follow only leave a draw
// pending, and the tick performs it once with the latest text, so ten calls cost two draws.
TEST_F(Tree, DisplaysAreFoldedIntoOneDrawPerRefreshWindow)
{
    for (int i = 0; i < 10; ++i)
        CallSlot<void(const std::string&)>(*mChild, "SetText", std::string("t") + std::to_string(i));
    EXPECT_EQ(mChild->mDraws, 1);
    EXPECT_TRUE(mChild->isTimerRunning(SysexComponent::kRefreshTimer));
    mChild->timerCallback(SysexComponent::kRefreshTimer);
    EXPECT_EQ(mChild->mDraws, 2);
    EXPECT_EQ(mChild->GetText(), "t9");
    EXPECT_FALSE(mChild->isTimerRunning(SysexComponent::kRefreshTimer));
    mChild->timerCallback(SysexComponent::kRefreshTimer); // a window without calls draws nothing
    EXPECT_EQ(mChild->mDraws, 2);
}

TEST_F(Tree, HidingStopsTheWindowAndReachesEveryReadyDescendant)
{
    // Opens a refresh window, so that the later check has a running timer to see stopped.
    mChild->Display(false);
    ASSERT_TRUE(mChild->isTimerRunning(SysexComponent::kRefreshTimer));
    CallSlot<void(int)>(*mChild, "HideComponent", 0); // already visible: nothing
    EXPECT_TRUE(mSignals.empty());
    CallSlot<void(int)>(*mChild, "HideComponent", 1);
    // Each component emits VisibilityChanged before Hidden, and a parent reports before its
    // descendants.
    EXPECT_EQ(mSignals, (std::vector<std::string>{"child VisibilityChanged(0)", "child Hidden",
                                                  "grandchild VisibilityChanged(0)", "grandchild Hidden"}));
    EXPECT_FALSE(mChild->isTimerRunning(SysexComponent::kRefreshTimer));

    mSignals.clear();
    // The child is hidden already, yet it and the grandchild report again: the signals follow the
    // pass through the tree, not only a change of a component's own flag.
    CallSlot<void(int)>(*mParent, "HideComponent", 1);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"parent VisibilityChanged(0)", "parent Hidden",
                                                  "child VisibilityChanged(0)", "child Hidden",
                                                  "grandchild VisibilityChanged(0)", "grandchild Hidden"}));
    mSignals.clear();
    CallSlot<void(int)>(*mParent, "ShowComponent", 1);
    EXPECT_EQ(mSignals.front(), "parent VisibilityChanged(1)");
    EXPECT_EQ(mSignals.back(), "grandchild Hidden"); // the child stays hidden by its own flag
}

TEST_F(Tree, EventsGoParentFirstAndNeverIntoHiddenSubtrees)
{
    mChild->mConsumes = true;
    EXPECT_TRUE(mRoot.DispatchEvent(ControllerEvent(ScreenButtonEvent{2, true})));
    EXPECT_EQ(mParent->mEvents, std::vector<int>{1});
    // The parent received the event first but did not consume it, so it went on to the child.
    EXPECT_EQ(mChild->mEvents, std::vector<int>{1});
    EXPECT_TRUE(mGrandchild->mEvents.empty()); // consumed above it

    mParent->mConsumes = true;
    EXPECT_TRUE(mRoot.DispatchEvent(ControllerEvent(SoftConnectEvent{})));
    EXPECT_EQ(mChild->mEvents.size(), 1u);

    mParent->SetVisible(false);
    // Nothing below the root may see this event. The parent stays at the two events it had before
    // it was hidden, the child at one, and the dispatch reports it as not consumed.
    EXPECT_FALSE(mRoot.DispatchEvent(ControllerEvent(EncoderClickEvent{true})));
    EXPECT_EQ(mParent->mEvents.size(), 2u);
    EXPECT_EQ(mChild->mEvents.size(), 1u);
}

TEST_F(Tree, ColourSlots)
{
    CallSlot<void(const std::string&)>(*mChild, "SetColor", std::string("FF102030"));
    EXPECT_TRUE(mChild->HasColour());
    EXPECT_EQ(mChild->mDraws, 1);
    mChild->timerCallback(SysexComponent::kRefreshTimer);
    // An empty text removes the colour instead of counting as malformed. The draw count stays at 1
    // through both the tick and the removal.
    CallSlot<void(const std::string&)>(*mChild, "SetColor", std::string());
    EXPECT_FALSE(mChild->HasColour());
    EXPECT_EQ(mChild->mDraws, 1);
    CallSlot<void(const std::string&)>(*mChild, "SetColor", std::string("FF102030"));
    try
    {
        CallSlot<void(const std::string&)>(*mChild, "SetColor", std::string("zzz"));
        FAIL() << "no exception";
    }
    catch (const Corvane::CException& error)
    {
        // rfind with position 0 tests for a prefix, so the message may go on after the quoted
        // value.
        EXPECT_EQ(std::string(error.what()).rfind("Attribute color malformed zzz", 0), 0u) << error.what();
    }
    EXPECT_EQ(mChild->GetColour(), juce::Colour(0xFF102030u)); // unchanged
}

// In this mode even Display(true) does nothing until the content is marked as changed, and the
// child is not reached either. Once marked, parent and child draw once each and no refresh window
// is opened on the parent.
TEST_F(Tree, OnChangeModeDrawsOnlyNewContentAndStopsThere)
{
    mParent->SetOnChangeMode(true);
    mParent->Display(true);
    EXPECT_EQ(mParent->mDraws, 0);
    EXPECT_EQ(mChild->mDraws, 0);
    mParent->MarkContentChanged();
    mParent->Display(true);
    EXPECT_EQ(mParent->mDraws, 1);
    EXPECT_EQ(mChild->mDraws, 1);
    EXPECT_FALSE(mParent->isTimerRunning(SysexComponent::kRefreshTimer));
}

TEST_F(Tree, ComponentsNotReadyDrawNothingButPassTheDisplayOn)
{
    // OnChildrenBuilt is deliberately called on the inner component only, so the draw below can
    // only have come through a parent that is not ready.
    SysexComponent top("top");
    auto inner = std::make_unique<CountingComponent>("inner");
    auto* innerPtr = inner.get();
    top.AddChild(std::move(inner));
    innerPtr->OnChildrenBuilt();
    top.Display(true);
    EXPECT_EQ(innerPtr->mDraws, 1);
    EXPECT_FALSE(top.AddChild(nullptr));
}
