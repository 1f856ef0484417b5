// Parameters as the bridge publishes them, values handed to both sides of
// the plug-in, and the harness as the plug-in's component handler and host
// application.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <pluginterfaces/vst/ivstmessage.h>

#include <cmath>

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The return value says whether a parameter is published, yet name, value and automatable are
// filled in for unpublished ones too.
TEST_F(FakeHostTest, PublishesEveryParameterButReadOnlyAndPrivateOnes)
{
    CFakeHostVST3& host = Open();
    struct Expected
    {
        std::int32_t index;
        bool published;
        const char* name;
        float value;
        bool automatable;
    };
    // Published and automatable are independent: Program and Meter are published without being
    // automatable, Private is the reverse. The wide name checks the conversion to UTF-8; its
    // literal is split after \xaf because the d and e that follow are hex digits and would extend
    // the escape.
    const Expected table[] = {
        {eGain, true, "Gain", 0.5f, true},
        {eReadOnly, false, "Read Only", 0.1f, false},
        {ePrivate, false, "Private", 0.2f, true},
        {eProgram, true, "Program", 0.0f, false},
        {eMeter, true, "Meter", 0.0f, false},
        {eWide, true, "W\xc3\xaf" "de \xe2\x9c\x93", 0.4f, true},
        {eOutput, false, "Output", 0.0f, false},
        {eBypass, true, "Bypass", 0.0f, true},
    };
    for (const Expected& e : table)
    {
        std::string name;
        float value = -1.0f;
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
        bool automatable = !e.automatable;
        EXPECT_EQ(host.GetParameterInfo(e.index, name, value, automatable), e.published) << e.index;
        EXPECT_EQ(name, e.name);
        EXPECT_FLOAT_EQ(value, e.value) << e.index;
        EXPECT_EQ(automatable, e.automatable) << e.index;
    }
    std::string name;
    float value = 0.0f;
    bool automatable = false;
    // One past the last valid index.
    EXPECT_FALSE(host.GetParameterInfo(eParameterCount, name, value, automatable));
    EXPECT_EQ(host.GetBypassParameterID(), eBypass);
    // The same ID as decimal text, the form in which the owner keys its parameters.
    EXPECT_EQ(host.GetBypassParameterIDString(), "12");
}

TEST_F(FakeHostTest, AHostValueReachesTheControllerAtOnceAndTheProcessorInTheNextBlock)
{
    CFakeHostVST3& host = Open();
    // Two calls because the plug-in has two sides: the first sets the controller, which
    // GetParameterInfo reads back at once; the second queues the value for the processor's next
    // block.
    host.SetControllerParameter(eGain, 0.25);
    host.AddInputChangeForProcessing(eGain, 0.25);
    std::string name;
    float value = 0.0f;
    bool automatable = false;
    ASSERT_TRUE(host.GetParameterInfo(eGain, name, value, automatable));
    EXPECT_FLOAT_EQ(value, 0.25f);

    AaxBlock block;
    Block(block);
    ASSERT_EQ(Record().pointCount, 1);
    EXPECT_EQ(Record().points[0].id, static_cast<ParamID>(eGain));
    // The change applies from the first sample of the block.
    EXPECT_EQ(Record().points[0].offset, 0);
    EXPECT_DOUBLE_EQ(Record().points[0].value, 0.25);
    Block(block);
    EXPECT_EQ(Record().pointCount, 0) << "each value goes in once";
}

// Plays an editor's gesture through the component handler: begin, perform, end. The value must
// reach the owner as automation and the processor through the next block.
TEST_F(FakeHostTest, EditorEditsBecomeAutomationAndReachTheProcessor)
{
    Open();
    IComponentHandler& handler = Harness();
    EXPECT_EQ(handler.beginEdit(7), kResultOk);
    // Forwarding stays off from beginEdit to endEdit, so values the owner sets meanwhile are not
    // passed on to the plug-in.
    EXPECT_FALSE(mOwner.mForward);
    EXPECT_EQ(handler.performEdit(7, 0.3), kResultOk);
    EXPECT_EQ(handler.endEdit(7), kResultOk);
    EXPECT_TRUE(mOwner.mForward);
    // The order matters: the touch comes before the value and the release after it, and forwarding
    // returns only when the gesture is over.
    const std::vector<std::string> calls = {"touch 7", "forward off 7", "set 7", "release 7", "forward on 7"};
    EXPECT_EQ(mOwner.mCalls, calls);
    EXPECT_DOUBLE_EQ(mOwner.mValues["7"], 0.3);

    AaxBlock block;
    Block(block);
    ASSERT_EQ(Record().pointCount, 1);
    EXPECT_EQ(Record().points[0].id, 7u);
    EXPECT_DOUBLE_EQ(Record().points[0].value, 0.3);
}

TEST_F(FakeHostTest, AnswersAsTheHostApplication)
{
    Open();
    IHostApplication& application = Harness();
    String128 name{};
    ASSERT_EQ(application.getName(name), kResultOk);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), u"Corvane ZAD Ezuvoda");

    // createInstance takes its IDs as writable arrays, so the constant ones are copied first.
    TUID messageId;
    TUID listId;
    std::memcpy(messageId, IMessage::iid, sizeof(TUID));
    std::memcpy(listId, IAttributeList::iid, sizeof(TUID));
    void* object = nullptr;
    ASSERT_EQ(application.createInstance(messageId, messageId, &object), kResultTrue);
    // A new object arrives with one reference that belongs to the caller, so it is released here.
    static_cast<IMessage*>(object)->release();
    ASSERT_EQ(application.createInstance(listId, listId, &object), kResultTrue);
    static_cast<IAttributeList*>(object)->release();
    // Asks for a message through the attribute list's interface. The two IDs must agree, otherwise
    // the call fails and clears the pointer.
    EXPECT_EQ(application.createInstance(messageId, listId, &object), kResultFalse);
    EXPECT_EQ(object, nullptr);

    for (const auto* iid : {&IComponentHandler::iid, &IUnitHandler::iid, &IHostApplication::iid})
    {
        TUID id;
        std::memcpy(id, *iid, sizeof(TUID));
        EXPECT_EQ(application.queryInterface(id, &object), kResultOk);
    }
    TUID other;
    std::memcpy(other, IMessage::iid, sizeof(TUID));
    // A message is something the harness creates, not something it is, so the query is refused.
    EXPECT_EQ(application.queryInterface(other, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
}

// Sends the restart flags one at a time and checks that each refreshes what it stands for.
TEST_F(FakeHostTest, RestartFlagsRefreshWhatTheyName)
{
    CFakeHostVST3& host = Open();
    IComponentHandler& handler = Harness();

    // Values: only published parameters are written.
    host.SetControllerParameter(eCutoff, 0.75);
    host.SetControllerParameter(eReadOnly, 0.9);
    // Forgets earlier writes, so that the set collected below holds only what the restart wrote.
    mOwner.mValues.clear();
    EXPECT_EQ(handler.restartComponent(kParamValuesChanged), kResultOk);
    std::set<std::string> written;
    for (const auto& [id, value] : mOwner.mValues)
        written.insert(id);
    EXPECT_EQ(written, mOwner.mParameters);
    EXPECT_DOUBLE_EQ(mOwner.mValues["5"], 0.75);
    // ID 1 is the read-only parameter: its 0.9 stays in the controller and is not written to the
    // owner.
    EXPECT_EQ(mOwner.mValues.count("1"), 0u);

    // No block has run in this test, so the latency of 17 can only have arrived through the
    // restart.
    EXPECT_EQ(handler.restartComponent(kLatencyChanged), kResultOk);
    EXPECT_EQ(mOwner.mController.mLatency, 17);

    EXPECT_EQ(handler.restartComponent(kParamTitlesChanged), kResultOk);
    EXPECT_EQ(mOwner.mCalls.back(), "refresh");

    // Moves the cutoff from MIDI controller 74 to 75 in the module. The harness keeps its old
    // assignment until the flag tells it to ask again, so 74 still answers at first.
    Config().cutoffController = 75;
    EXPECT_EQ(Harness().GetMidiConversion().GetControllerParameter(0, 74), eCutoff);
    EXPECT_EQ(handler.restartComponent(kMidiCCAssignmentChanged), kResultOk);
    EXPECT_EQ(Harness().GetMidiConversion().GetControllerParameter(0, 74), -1);
    EXPECT_EQ(Harness().GetMidiConversion().GetControllerParameter(0, 75), eCutoff);

    // Only an increase is required, as the number of activations depends on the module's buses.
    const std::int32_t activations = Record().busActivations;
    EXPECT_EQ(handler.restartComponent(kIoChanged), kResultOk);
    EXPECT_GT(Record().busActivations, activations);

    // Neither an empty set of flags nor one the harness does not act on may be reported as done.
    EXPECT_EQ(handler.restartComponent(0), kResultFalse);
    EXPECT_EQ(handler.restartComponent(kNoteExpressionChanged), kResultFalse);
}

} // namespace
} // namespace Corvane::HostBridge::Test
