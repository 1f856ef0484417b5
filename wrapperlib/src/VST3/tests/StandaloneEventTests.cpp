// The maker's standalone application: the MIDI port set-up it receives when
// it attaches, the host events it sends, and the MIDI note names.

#include "wrapperlib/src/Midi/MidiNoteNames.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
using Received = RecordingHostListener::Received;

// Plays both sides of the standalone application: mApplication records what the controller sends
// once a test attaches it, and Event hands the controller the application's own events. The
// fixture does not attach the recorder itself, so a test can fill Output().mSetup before
// SetListener reads it.
class StandaloneTest : public HardwareTest
{
protected:
    // mApplication belongs to this class and is destroyed before the base class's members, so the
    // controller has to let go of it here, while it still exists.
    void TearDown() override
    {
        mController.SetListener(nullptr);
        HardwareTest::TearDown();
    }
    /** The events from the first one of that code on. */
    std::vector<std::int32_t> CodesFrom(std::int32_t code)
    {
        auto codes = mApplication.Codes();
        codes.erase(codes.begin(), std::find(codes.begin(), codes.end(), code));
        return codes;
    }
    std::vector<std::string> TextsOf(std::int32_t code)
    {
        std::vector<std::string> texts;
        for (const Received& event : mApplication.events)
            if (event.code == code)
                texts.push_back(RecordingHostListener::Text(event));
        return texts;
    }
    // Passes exactly the string's bytes, without the zero that std::string keeps behind them; a
    // test that wants a terminated name adds the zero itself.
    void Event(std::int32_t kind, const std::string& bytes)
    {
        mController.OnStandaloneHostEvent(kind, bytes.data(), bytes.size());
    }
    // Packs the five bytes of a kind 3 event by hand: the float in the machine's byte order, then
    // the sync byte at index 4. A struct of the two would usually be padded to eight bytes.
    static std::string TempoRecord(float tempo, std::uint8_t sync)
    {
        std::string bytes(5, '\0');
        std::memcpy(bytes.data(), &tempo, sizeof(tempo));
        bytes[4] = static_cast<char>(sync);
        return bytes;
    }

    RecordingHostListener mApplication;
};

TEST_F(StandaloneTest, AttachingDeliversThePendingNotificationsThenThePortSetUp)
{
    StandalonePortSetup& setup = Output().mSetup;
    setup.mExcludedInputs = {"Loop In", "Virtual In"};
    setup.mMidiOutputEnabled = true;
    setup.mInputs = {"Keys In", ""};
    setup.mOutputs = {"Keys Out"};
    // Sent while nobody listens, so it waits and arrives as code 9 ahead of the set-up.
    mController.SendFloat(120.0f);
    mController.SetListener(&mApplication);
    // After the waiting 9 come the excluded inputs as 5, the output switch as 4, a 1 for each
    // input, a 2 for the output, then 17 and 18. The index checks below rest on this order:
    // events[5] is the second input, events[7] the sample rate.
    EXPECT_EQ(mApplication.Codes(), (std::vector<std::int32_t>{9, 5, 5, 4, 1, 1, 2, 17, 18}));
    EXPECT_EQ(TextsOf(5), (std::vector<std::string>{"Loop In", "Virtual In"}));
    EXPECT_EQ(TextsOf(1), (std::vector<std::string>{"Keys In", ""}));
    EXPECT_FALSE(mApplication.events[5].hasPayload) << "an empty name has no payload";
    EXPECT_EQ(RecordingHostListener::As<std::uint8_t>(mApplication.events[3]), 1);
    EXPECT_EQ(RecordingHostListener::As<std::int32_t>(mApplication.events[7]),
              static_cast<std::int32_t>(mController.GetLowestSampleRate()));
}

// Opening all ports replaces the names: neither the listed ports nor mPrimary goes out as code 1
// or 2. Code 8 carries one byte per flag instead.
TEST_F(StandaloneTest, OpeningAllPortsSendsNoPortNames)
{
    StandalonePortSetup& setup = Output().mSetup;
    setup.mOpenAllInputs = true;
    setup.mOpenAllOutputs = true;
    setup.mMidiOutputEnabled = true;
    setup.mInputs = {"Keys In"};
    setup.mOutputs = {"Keys Out"};
    Output().mPrimary = "Keys In";
    mController.SetListener(&mApplication);
    EXPECT_EQ(mApplication.Codes(), (std::vector<std::int32_t>{4, 8, 17, 18}));
    EXPECT_EQ(mApplication.events[1].payload, (std::vector<std::uint8_t>{1, 1}));
}

// With mInputs empty, the names come from mPrimary and mSecondary, and equal ones are merged into
// one event.
TEST_F(StandaloneTest, WithoutAnInputListTheCurrentControllersPortsAreSentOnce)
{
    Output().mPrimary = "Tastera In";
    Output().mSecondary = "Tastera In";
    mController.SetListener(&mApplication);
    EXPECT_EQ(TextsOf(1), (std::vector<std::string>{"Tastera In"}));
    mApplication.events.clear();
    Output().mSecondary = "Tastera DAW";
    // Attaching the same listener again, with no detach between, sends the set-up afresh.
    mController.SetListener(&mApplication);
    EXPECT_EQ(TextsOf(1), (std::vector<std::string>{"Tastera In", "Tastera DAW"}));
}

TEST_F(StandaloneTest, AttachingNobodyKeepsWhatCanWaitAndDropsTheRest)
{
    StandalonePortSetup& setup = Output().mSetup;
    setup.mExcludedInputs = {"Loop In"};
    setup.mExcludedOutputs = {"Loop Out"};
    setup.mMidiOutputEnabled = true;
    setup.mOpenAllOutputs = true;
    // A named input is not kept for a later listener, while the empty name is; so a single 1
    // without payload heads the list of what waited.
    setup.mInputs = {"Keys In", ""};
    mController.SendWords({1, 2, 3});
    // Runs the set-up with no listener: what may wait is stored, and the words sent above, code
    // 16, are emptied.
    mController.SetListener(nullptr);

    mController.SetListener(&mApplication);
    const auto codes = mApplication.Codes();
    // What waited, in code order, then the set-up sent again on this attachment.
    const std::vector<std::int32_t> waited(codes.begin(), codes.begin() + 7);
    EXPECT_EQ(waited, (std::vector<std::int32_t>{1, 4, 5, 6, 8, 17, 18}));
    EXPECT_FALSE(mApplication.events[0].hasPayload);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 16), 0) << "the pending words were emptied";
}

TEST_F(StandaloneTest, PortAndDefinitionEventsChooseTheController)
{
    Output().mPortOwners["Essential Port"] = "Tastera Essential mk3";
    Output().mPortOwners["Unknown Port"] = "Some Other";
    const std::uint32_t controller = Internal("MIDI Controller");
    Event(0, std::string("Essential Port") + '\0');
    EXPECT_EQ(Value(controller), 1.0f);
    // Moves the parameter off 1.0, so that a write by the next event would show.
    Change(controller, 0.5f, ParamOrigin::kSystem);
    Event(0, std::string("Unknown Port") + '\0');
    EXPECT_EQ(Value(controller), 0.5f) << "a controller without a value name";
    Event(0, std::string(1, '\0'));
    mController.OnStandaloneHostEvent(0, nullptr, 0);
    EXPECT_EQ(Output().mCurrent, "Some Other") << "empty names change nothing";

    // Names are read within the given size, zero or not.
    Output().mDefinitions = {"Tastera8"};
    // The first name has no zero and is taken whole, the second is cut to the same eight bytes by
    // its constructor, and in the third the zero at index 8 ends the name before zz. The last is
    // only the beginning of a known definition and applies nothing, which leaves three entries.
    Event(1, "Tastera8");
    Event(1, std::string("Tastera8xyz", 8));
    Event(1, std::string("Tastera8\0zz", 11));
    Event(1, "Tastera");
    EXPECT_EQ(Output().mAppliedDefinitions, (std::vector<std::string>{"Tastera8", "Tastera8", "Tastera8"}));
}

TEST_F(StandaloneTest, TempoAndSyncAreWrittenOnlyWhenTheyChange)
{
    RecordingListener tempo;
    RecordingListener sync;
    mController.RegisterListener(Known("StandaloneTempo"), &tempo);
    mController.RegisterListener(Known("StandaloneTempoExternalSync"), &sync);
    // The first record moves both parameters: 160 becomes the normalized 0.5 and sync byte 2
    // becomes 1.0. The second is identical and reaches neither listener.
    Event(3, TempoRecord(160.0f, 2));
    Event(3, TempoRecord(160.0f, 2));
    EXPECT_EQ(tempo.mCalls.size(), 1u);
    EXPECT_FLOAT_EQ(tempo.mCalls[0].mValue, 0.5f);
    EXPECT_EQ(tempo.mCalls[0].mOrigin, ParamOrigin::kHost);
    ASSERT_EQ(sync.mCalls.size(), 1u);
    EXPECT_EQ(sync.mCalls[0].mValue, 1.0f) << "any non-zero byte is on";

    // Four bytes hold a complete tempo but no sync byte; the record is refused whole, not half
    // applied.
    Event(3, TempoRecord(90.0f, 0).substr(0, 4));
    EXPECT_EQ(tempo.mCalls.size(), 1u) << "a short record is ignored";
    Event(3, TempoRecord(90.0f, 0));
    EXPECT_EQ(sync.mCalls.size(), 2u);
}

// Kinds 2 and 4 work without a payload and raise one counter each; kind 5 is unknown and must
// leave both at 1.
TEST_F(StandaloneTest, ConsoleFocusAndUnknownEvents)
{
    mController.OnStandaloneHostEvent(2, nullptr, 0);
    mController.OnStandaloneHostEvent(4, nullptr, 0);
    mController.OnStandaloneHostEvent(5, "x", 1);
    EXPECT_EQ(mController.mRemoteConsoles, 1);
    EXPECT_EQ(mController.mFirstStartFocus, 1);
}

TEST(MidiNoteNames, SharpsWithTheOctaveOfMiddleCAtThree)
{
    // The octave is note / 12 - 2: 60 gives 5 - 2 = 3, so C3, and 127 is 10 * 12 + 7, so G8. The
    // rows cover both ends of the range and the octave steps at 11 to 12 and 59 to 60.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "C-2"},  {1, "C#-2"}, {11, "B-2"}, {12, "C-1"},
                                                          {24, "C0"},  {59, "B2"},  {60, "C3"},  {127, "G8"}};
    for (const auto& [note, name] : cases)
    {
        EXPECT_EQ(GetMidiNoteName(note), name);
        EXPECT_EQ(FindMidiNoteByName(name), note);
    }
    EXPECT_EQ(GetMidiNoteName(128), "");
    // The search takes only the spelling GetMidiNoteName gives: no flats, no lower case, no
    // blanks.
    for (const char* text : {"Db3", "c3", "C 3", "", "C3 "})
        EXPECT_EQ(FindMidiNoteByName(text), std::nullopt) << text;
}

} // namespace
} // namespace Corvane::WrapperLib::Test
