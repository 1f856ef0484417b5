// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{

using Bytes = DisplayMessage::Bytes;

struct Browser : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    FakeHardware mHardware;
    FakeHWOwner mOwner;
    // Declared last so that it is destroyed first: its destructor still calls the manager, and it
    // holds plain pointers to both fakes.
    std::unique_ptr<TestBrowser> mBrowser = std::make_unique<TestBrowser>("browser", &mHardware, &mOwner);

    // Copies the history into a vector, so that it can be compared with a literal list, oldest
    // state first.
    std::vector<std::int64_t> History() const
    {
        return {mBrowser->GetStateHistory().begin(), mBrowser->GetStateHistory().end()};
    }
};

} // namespace

TEST_F(Browser, StateHistoryUndoesBackToRestThenLeavesTheBrowsing)
{
    std::vector<int> changes;
    mBrowser->mStateChanged.connect([&](int state) { changes.push_back(state); });
    mBrowser->SetState(2, false);
    mBrowser->SetState(3, false);
    // Each forward change pushes the state being left: 0 on going to 2, then 2 on going to 3.
    // Undoing takes them off again from the end and adds nothing.
    EXPECT_EQ(History(), (std::vector<std::int64_t>{0, 2}));
    EXPECT_TRUE(mBrowser->UndoState());
    EXPECT_EQ(mBrowser->GetState(), 2);
    EXPECT_TRUE(mBrowser->UndoState());
    EXPECT_EQ(mBrowser->GetState(), 0);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 2, 0}));

    // At rest with no history there is nothing to step back to, so the undo leaves browsing by
    // switching soft connect off, and still counts as handled.
    EXPECT_TRUE(mBrowser->UndoState());
    EXPECT_EQ(mHardware.mCalls, std::vector<std::string>{"SoftConnect(off)"});
    // With a highlighted preset that is not loaded, the same undo ends by showing the loaded
    // preset.
    mHardware.mHighlightedNotLoaded = true;
    mBrowser->UndoState();
    EXPECT_EQ(mHardware.mCalls.back(), "ShowLoadedPreset");

    mBrowser->SetState(3, false);
    // Going to 0 directly clears the history, so the next change starts again from {0} and not
    // from the states visited before.
    mBrowser->SetState(0, false);
    EXPECT_TRUE(History().empty());
    mBrowser->SetState(2, false);
    EXPECT_EQ(History(), std::vector<std::int64_t>{0});
    mBrowser->SetState(0, false);
    // Written past SetState on purpose, as a regular change would have pushed an entry. UndoState
    // then has no target and returns false.
    mBrowser->mState = 4; // a non-zero state without history
    EXPECT_FALSE(mBrowser->UndoState());
}

TEST_F(Browser, SoftConnectIsConsumedAheadOfTheChildren)
{
    auto child = std::make_unique<CountingComponent>("child");
    // Taken before the move, because the browser owns the child afterwards.
    auto* childPtr = child.get();
    childPtr->mConsumes = true;
    mBrowser->AddChild(std::move(child));
    // Called by hand, child before parent, as no builder runs in this test.
    childPtr->OnChildrenBuilt();
    mBrowser->OnChildrenBuilt();
    EXPECT_TRUE(mBrowser->DispatchEvent(ControllerEvent(SoftConnectEvent{})));
    EXPECT_EQ(mBrowser->mLog, (std::vector<std::string>{"event 8", "ResendAll(true)"}));
    // The child would have consumed the event, so its empty list proves that the browser took it
    // first.
    EXPECT_TRUE(childPtr->mEvents.empty());
    EXPECT_TRUE(mBrowser->DispatchEvent(ControllerEvent(ScreenButtonEvent{0, true})));
    // Other events do go down to the child; 1 is the position of the screen button event in the
    // variant.
    EXPECT_EQ(childPtr->mEvents, std::vector<int>{1});
}

TEST_F(Browser, PresetUpdateEmitsItsSignalsInOrderAndPicksTheControlledSlot)
{
    std::vector<std::string> emitted;
    // Makes one handler that fits every signal, whatever its arguments. The name is captured by
    // value because the outer parameter is gone by the time the signal fires, while emitted is
    // shared by reference.
    auto record = [&](const std::string& name) { return [&emitted, name](auto... values) {
        std::string text = name;
        ((text += " " + [](const auto& v) {
              // Strings are appended as they are, since std::to_string has no overload for them. A
              // bool goes through it as a number, so liked gives "LikeChanged 1".
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                  return v;
              else
                  return std::to_string(v);
          }(values)),
         ...);
        emitted.push_back(text);
    }; };
    mBrowser->mPresetUpdated.connect(record("PresetUpdated"));
    mBrowser->mLikeChanged.connect(record("LikeChanged"));
    mBrowser->mIsCurrentPresetHighlighted.connect(record("IsCurrentPresetHighlighted"));
    mBrowser->mLoadedPresetName.connect(record("LoadedPresetName"));
    mBrowser->mPresetMultiChanged.connect(record("PresetMultiChanged"));
    mBrowser->mSetTextAddPartButton.connect(record("SetTextAddPartButton"));
    mBrowser->mShowSlotControls.connect(record("ShowSlotControls"));

    Corvane::JuceCorvaneLib::PresetDataId preset;
    preset.liked = true;
    mOwner.mPresets.mPartValue = 0.5f;
    mBrowser->UpdateFromPreset(preset);
    EXPECT_EQ(emitted, (std::vector<std::string>{"PresetUpdated", "LikeChanged 1", "IsCurrentPresetHighlighted 0",
                                                 "LoadedPresetName ", "PresetMultiChanged 0",
                                                 "SetTextAddPartButton ADD P2", "ShowSlotControls 0"}));
    // The slot is set before the preset hook runs, so an override of OnPresetChanged can rely on
    // the new slot.
    EXPECT_EQ(mBrowser->mLog, (std::vector<std::string>{"slot 1", "OnPresetChanged"}));

    // Covers both ends and a value below the range, which still gives slot 0 and never a negative
    // one.
    const std::vector<std::pair<float, std::string>> slots{{1.0f, "slot 2"}, {-0.2f, "slot 0"}, {0.34f, "slot 1"}};
    for (const auto& [value, expected] : slots)
    {
        mBrowser->mLog.clear();
        mOwner.mPresets.mPartValue = value;
        mBrowser->UpdateFromPreset(preset);
        // Only the first entry is compared, as the preset hook logs after it.
        EXPECT_EQ(mBrowser->mLog.front(), expected) << value;
    }

    mOwner.mHasPresetBrowser = false;
    // The text for adding a part depends on the preset browser, so without one the call throws and
    // leaves no stale text behind.
    EXPECT_THROW(mBrowser->UpdateAddPartText(), std::runtime_error);
}

TEST_F(Browser, MessagesGoIntoTheDisplayParameterWholeFieldsOnly)
{
    Corvane::Test::CapturingLogSink log;
    mBrowser->SendMessage(Bytes{5, 0, 'a', 0});
    ASSERT_EQ(mOwner.mWrites.size(), 1u);
    EXPECT_EQ(mOwner.mWrites[0], (std::vector<std::uint8_t>{5, 0, 'a', 0}));

    // id, field 0 with 600 letters, field 1 with 500: only field 0 fits in 1024.
    const std::string first(600, 'x');
    const std::string second(500, 'y');
    TS3Format::TS3Message message(24);
    message.AddField(0, std::string_view(first)).AddField(1, std::string_view(second));
    const DisplayMessage layout = TS3Format::TS3MessageLayout(message);
    // 1 for the id, 602 for the first field and 502 for the second, each field being its number,
    // its text and a closing 0.
    ASSERT_EQ(layout.mBytes.size(), 1105u);
    mBrowser->SendMessage(layout);
    ASSERT_EQ(mOwner.mWrites.size(), 2u);
    // The id and the whole first field, 1 + 602. The second text is left out completely and not
    // shortened, because a complete text already precedes it.
    EXPECT_EQ(mOwner.mWrites[1].size(), 603u);
    EXPECT_EQ(mOwner.mWrites[1].back(), 0);
    EXPECT_TRUE(log.Contains("Display message of 1105 bytes cut to 603"));

    // Too long and without its layout: dropped, since no cut is known to be whole.
    mBrowser->SendMessage(layout.mBytes);
    EXPECT_EQ(mOwner.mWrites.size(), 2u);
    EXPECT_TRUE(log.Contains("Display message of 1105 bytes dropped"));

    // Without the display parameter there is nowhere to write, so the message is discarded without
    // an exception.
    mOwner.mHasDisplayParam = false;
    mBrowser->SendMessage(Bytes{5});
    EXPECT_EQ(mOwner.mWrites.size(), 2u);
}

TEST_F(Browser, LongMessagesAreCutBetweenFieldsWhateverTheirBytes)
{
    using TS3Format::TS3Byte;
    using TS3Format::TS3Number;
    const std::string label(1100, 'L');
    // 1 + 1021 bytes: the next field starts 2 bytes before the limit.
    const std::string filler(1019, 'f');
    struct Case
    {
        const char* what;
        TS3Format::TS3Message message;
        Bytes expected;
    };
    // The list item: its position (a number of 00 00), then its label.
    TS3Format::TS3Message item(21);
    item.AddField(3, TS3Number{0}).AddField(15, std::string_view(label));
    Bytes itemCut{21, 3, 0, 0, 0, 15};
    // The position takes bytes 2 to 5 and the label's field number byte 6. That leaves 1017
    // letters and one byte for the closing 0, 1024 in all. Dropping the label as a whole would
    // leave a line with no text.
    itemCut.insert(itemCut.end(), 1024 - itemCut.size() - 1, 'L');
    itemCut.push_back(0);

    // One text of 1,100 bytes: shortened to the limit, its field ended.
    TS3Format::TS3Message text(20);
    text.AddField(0, std::string_view(label));
    Bytes textCut{20, 0};
    // 1021 letters, since the id, the field number and the closing 0 need the other three bytes.
    textCut.insert(textCut.end(), 1021, 'L');
    textCut.push_back(0);

    // A byte field holding 0 whose value is the limit's last byte.
    TS3Format::TS3Message afterByte(24);
    // The filler field ends at byte 1022. The byte field would need three more, so its value 0
    // falls on byte 1024 and looks just like an end mark. Cutting after the last 0 seen would
    // leave that field open, so the cut has to follow the layout.
    afterByte.AddField(0, std::string_view(filler)).AddField(1, TS3Byte{0}).AddField(2, std::string_view(label));
    Bytes byteCut{24, 0};
    byteCut.insert(byteCut.end(), filler.begin(), filler.end());
    byteCut.push_back(0);

    // A number 00 00 whose halves the limit falls between.
    TS3Format::TS3Message inNumber(24);
    // This field needs four bytes and only two are left: its number and the first half. Both
    // halves are 0, so again the bytes alone cannot show that the field is incomplete, and the cut
    // goes back to 1022.
    inNumber.AddField(0, std::string_view(filler)).AddField(1, TS3Number{0}).AddField(2, std::string_view(label));

    const Case cases[] = {
        {"a list item with a long label", item, itemCut},
        {"one long text", text, textCut},
        {"just after a byte field holding 0", afterByte, byteCut},
        {"inside a number field 00 00", inNumber, byteCut},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared each time so that the size check also catches a message that was dropped or sent
        // twice.
        mOwner.mWrites.clear();
        mBrowser->SendMessage(TS3Format::TS3MessageLayout(c.message));
        ASSERT_EQ(mOwner.mWrites.size(), 1u);
        const Bytes& sent = mOwner.mWrites[0];
        EXPECT_LE(sent.size(), 1024u);
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(Browser, PopupsAndButtonsLongerThanTheDisplayAreCutToItNeverDropped)
{
    const std::string longText(1100, 'T');
    struct Case
    {
        const char* what;
        DisplayMessage message;
        std::size_t limit;
        /** What the display gets: the whole fields before the one that
            does not fit, then the first text's letters that do. */
        Bytes expected;
    };
    // The text uses up the whole display, so the fields after it, including the second line, are
    // gone.
    Bytes twoLinesCut{24, 0};
    twoLinesCut.insert(twoLinesCut.end(), 1021, 'T');
    twoLinesCut.push_back(0);
    Bytes codedCut{28, 0};
    codedCut.insert(codedCut.end(), 1021, 'T');
    codedCut.push_back(0);
    const Case cases[] = {
        {"a two-line popup with a long first line", TS3Format::TwoLineMsg({longText, 0xFFFFFFFFu}, {"B", std::nullopt}),
         1024, twoLinesCut},
        {"a two-line popup with a long second line: the first line stays whole",
         TS3Format::TwoLineMsg({"A", std::nullopt}, {longText, std::nullopt}), 1024,
         Bytes{24, 0, 'A', 0, 1, 0, 0}},
        {"a parameter popup with a long value", TS3Format::CodedPopupMsg(28, longText, "Cutoff", 3), 1024, codedCut},
        {"a screen button on a small display", TS3Format::ButtonMsg(1, 2, "ABCDEFGHIJKL", "XY"), 16,
         Bytes{2, 0, 2, 0, 1, 2, 0, 2, 0, 0, 5, 'A', 'B', 'C', 'D', 0}},
    };
    // The button case shows the count on 16 bytes: the id takes 1 and the three byte fields 3
    // each, which makes 10. Of the remaining 6, the text's field number and closing 0 take 2, so
    // four letters of twelve are kept.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Changed between sends, so the browser has to ask for the size with each message and must
        // not keep an earlier one.
        mOwner.mDataSize = c.limit;
        mOwner.mWrites.clear();
        // Guards the test itself: a message that already fits would pass through uncut and prove
        // nothing.
        ASSERT_GT(c.message.mBytes.size(), c.limit) << "the case is longer than the display";
        mBrowser->SendMessage(c.message);
        ASSERT_EQ(mOwner.mWrites.size(), 1u) << "sent, not dropped";
        EXPECT_LE(mOwner.mWrites[0].size(), c.limit);
        EXPECT_EQ(mOwner.mWrites[0], c.expected);
    }
}

TEST_F(Browser, SlotsReachTheManager)
{
    using Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry;
    auto call = [this](const std::string& name) {
        SignalSlotEntry entry;
        // An ASSERT in a lambda leaves only the lambda, so after a missing slot the test goes on
        // with the next name.
        ASSERT_TRUE(mBrowser->GetSlot(name, entry)) << name;
        // The entry's type tells which signature the holder has, and any_cast throws when asked
        // for the other one. Slots with an int argument receive 1.
        if (entry.type == Corvane::JuceCorvaneLib::DeclarativeUI::e_void_int)
            boost::any_cast<std::function<void(int)>>(entry.holder)(1);
        else
            boost::any_cast<std::function<void()>>(entry.holder)();
    };
    for (const char* name : {"SelectNextPreset", "SelectPreviousPreset", "OpenBanksFilter", "SetControlledSlot"})
        call(name);
    EXPECT_EQ(mHardware.mCalls, (std::vector<std::string>{"Move(1)", "Move(-1)", "Filter(2)", "ControlledSlot(1)"}));
    // Setting the slot reaches both sides: the manager is told, and the browser's own hook runs
    // once.
    EXPECT_EQ(mBrowser->mLog, std::vector<std::string>{"slot 1"});
    mHardware.mHighlightedNotLoaded = true;
    call("LikeHighlightedPreset");
    // The like is passed to the owner, not to the hardware manager.
    EXPECT_EQ(mOwner.mHighlightedLikes, 1);
}

TEST_F(Browser, DestroyingTheBrowserUnregistersItOnlyWhenItIsTheKnownOne)
{
    EXPECT_EQ(mHardware.mBrowser, mBrowser.get());
    // The constructor registers the new browser, which takes the place of the first while that one
    // is still alive.
    auto later = std::make_unique<TestBrowser>("later", &mHardware, &mOwner);
    mBrowser.reset();
    // The first browser is no longer the registered one, so its destruction must leave the newer
    // entry alone.
    EXPECT_EQ(mHardware.mBrowser, later.get());
    later.reset();
    // The registered browser has to remove itself, or the manager would keep a pointer to a
    // destroyed object.
    EXPECT_EQ(mHardware.mBrowser, nullptr);
}
