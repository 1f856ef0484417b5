// The editor host's own duties: a shown root's widget values coalesced (a
// load's refresh before the host's values, nothing coalesced while a
// preset is applied), the holds let go when the watch ends, and the
// slots' GUI-loading flags.

#include "wrapperlib/src/VST3/EditorHost.h"
#include "wrapperlib/src/VST3/IEditorHostPeer.h"

#include "wrapperlib/src/GUI/JucedViewComp.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{

/** Records what the host asks of the instrument, in order. */
class FakeEditorPeer : public IEditorHostPeer
{
public:
    GuiValueCoalescer::Counts GuiValueCounts() override { return {}; }
    void DeliverGuiValue(std::uint32_t id) override { mCalls.push_back("value " + std::to_string(id)); }
    void DeliverGuiRefresh(std::uint32_t id) override { mCalls.push_back("refresh " + std::to_string(id)); }
    void SetGuiCoalescing(std::function<bool(std::uint32_t id)> mark) override { mMark = std::move(mark); }
    bool IsApplyingPreset() const override { return mApplying; }
    void DropGuiHolds() override { mCalls.emplace_back("drop holds"); }
    void NoteMissedGuiCalls() override { mCalls.emplace_back("missed"); }
    void OnGuiShowingChanged(JucedViewComp&, bool shown) override { mCalls.push_back(shown ? "shown" : "hidden"); }

    std::function<bool(std::uint32_t id)> mMark;
    bool mApplying = false;
    std::vector<std::string> mCalls;
};

class EditorHostTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI mLibrary;
    FakeEditorPeer mPeer;
    JucedViewComp mRoot;
    EditorHost mEditor{mPeer};
};

TEST_F(EditorHostTest, ALoadsRefreshReachesTheWidgetsBeforeHostValuesMarkedEarlier)
{
    mEditor.WatchGuiShowing(&mRoot);
    ASSERT_TRUE(mEditor.IsCoalescing());
    ASSERT_TRUE(mPeer.mMark);
    mPeer.mCalls.clear();
    EXPECT_TRUE(mPeer.mMark(5)) << "a host value waits for the frame";
    mEditor.MarkGuiRefresh(9);
    mEditor.DeliverCoalescedNow();
    EXPECT_EQ(mPeer.mCalls, (std::vector<std::string>{"refresh 9", "value 5"}));

    // A preset's values reach the widgets as it is applied.
    mPeer.mCalls.clear();
    mPeer.mApplying = true;
    EXPECT_FALSE(mPeer.mMark(6));
    mEditor.DeliverCoalescedNow();
    EXPECT_TRUE(mPeer.mCalls.empty());
}

TEST_F(EditorHostTest, EndingTheWatchLetsGoOfTheHoldsAndForgetsWhatWasMarked)
{
    mEditor.WatchGuiShowing(&mRoot);
    mPeer.mMark(5);
    mEditor.MarkGuiRefresh(9);
    mPeer.mCalls.clear();
    mEditor.WatchGuiShowing(nullptr);
    EXPECT_FALSE(mEditor.IsCoalescing());
    EXPECT_FALSE(mPeer.mMark) << "the notifier tells the widgets itself again";
    mEditor.MarkGuiRefresh(4);
    mEditor.DeliverCoalescedNow();
    EXPECT_EQ(mPeer.mCalls, (std::vector<std::string>{"drop holds"}));
}

TEST_F(EditorHostTest, AGuiBuiltIntoAnySlotCountsAndSlotsBeyondThePartsNever)
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        EXPECT_FALSE(mEditor.IsAnyGuiLoading());
        mEditor.GuiLoadingFlag(slot).store(true);
        EXPECT_TRUE(mEditor.IsGuiLoading(slot));
        EXPECT_TRUE(mEditor.IsAnyGuiLoading()) << "slot " << slot;
        mEditor.GuiLoadingFlag(slot).store(false);
    }
    EXPECT_FALSE(mEditor.IsGuiLoading(kSlotCount));
    EXPECT_EQ(mEditor.PartBuilder(kSlotCount), nullptr);
}

} // namespace
} // namespace Corvane::WrapperLib
