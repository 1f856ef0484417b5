// The VST2 entry in process: the instance behind the effect learns it runs
// under the VST2 wrapper and how to reach the VST2 host, and the chunk
// opcodes carry the instance's own state bytes.

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"

#include "platform/vst2/LatestParameterValues.h"
#include "platform/vst2/Vst2Wrapper.h"
#include "wrapperlib/src/VST3/tests/ProductTreeSupport.h"
#include "testsupport/WaitUntil.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
// One vendor-specific call as the host received it. The bytes are copied, so they can be checked
// after the sender's buffer is gone.
struct VendorCall
{
    std::int32_t index;
    std::vector<unsigned char> data;
};

// The host callback is a plain function without a context pointer of the test's own, so its
// answers and records live in globals. SetUp puts them back before each test.
Vst2::VstIntPtr gNksAnswer = 0;
Vst2::VstIntPtr gVendorAnswer = 1;
std::vector<VendorCall> gVendorCalls;
/** (opcode, index, value) of the automation calls. */
std::vector<std::tuple<std::int32_t, std::int32_t, float>> gAutomation;

// Plays the VST2 host. It is already called while VSTPluginMain runs, before the first SetUp, so
// the globals need usable initial values. Opcodes it does not know get 0.
Vst2::VstIntPtr Host(Vst2::AEffect*, std::int32_t opcode, std::int32_t index, Vst2::VstIntPtr value, void* ptr,
                     float opt)
{
    switch (opcode)
    {
        case Vst2::audioMasterVersion:
            return 2400;
        case Vst2::audioMasterCanDo:
            return std::strcmp(static_cast<const char*>(ptr), "NIMKPIVendorSpecificCallbacks") == 0 ? gNksAnswer : 0;
        case Vst2::audioMasterAutomate:
        case Vst2::audioMasterBeginEdit:
        case Vst2::audioMasterEndEdit:
            // One list for all three opcodes, so a test can check the order of the calls as well
            // as their values.
            gAutomation.emplace_back(opcode, index, opt);
            return 0;
        case Vst2::audioMasterVendorSpecific:
        {
            const auto* bytes = static_cast<const unsigned char*>(ptr);
            // For this opcode value is the number of bytes behind ptr.
            gVendorCalls.push_back({index, std::vector<unsigned char>(bytes, bytes + value)});
            return gVendorAnswer;
        }
        default:
            return 0;
    }
}

/** One instance for the suite: the content description is read once per process. */
class Vst2WrapperTest : public ::testing::Test
{
protected:
    // The product tree has to stand before the plug-in's entry point runs. A failed start leaves
    // sEffect null, which SetUp reports for each test.
    static void SetUpTestSuite()
    {
        sProduct = new ScopedProductTree();
        sEffect = VSTPluginMain(&Host);
    }
    static void TearDownTestSuite()
    {
        if (sEffect != nullptr)
        {
            // The effect is closed while the product tree still exists. After effClose the pointer
            // must not be used again, so it is cleared.
            EXPECT_EQ(sEffect->dispatcher(sEffect, Vst2::effClose, 0, 0, nullptr, 0.0f), 1);
        }
        sEffect = nullptr;
        delete sProduct;
        sProduct = nullptr;
    }
    // Resets what the host answers and has recorded, but not the instance: parameter values and
    // units that one test sets are still there in the next.
    void SetUp() override
    {
        gNksAnswer = 0;
        gVendorAnswer = 1;
        gVendorCalls.clear();
        gAutomation.clear();
        mEffect = sEffect;
        ASSERT_NE(mEffect, nullptr);
        // Goes past the VST2 entry to the controller behind it, so that tests can act on one side
        // and check on the other. The effect's object field must hold a Vst2Wrapper pointer, as
        // the cast from void* cannot check it.
        mController = dynamic_cast<BaseController*>(static_cast<Vst2::Vst2Wrapper*>(mEffect->object)->GetComponent());
        ASSERT_NE(mController, nullptr);
    }
    Vst2::VstIntPtr Dispatch(std::int32_t opcode, std::int32_t index = 0, Vst2::VstIntPtr value = 0,
                             void* ptr = nullptr)
    {
        return mEffect->dispatcher(mEffect, opcode, index, value, ptr, 0.0f);
    }
    std::string Label(std::int32_t index)
    {
        // Larger than the 8 bytes the ABI grants a label, and zeroed, so the text read back is
        // terminated.
        char text[32] = {};
        Dispatch(Vst2::effGetParamLabel, index, 0, text);
        return text;
    }

    static ScopedProductTree* sProduct;
    static Vst2::AEffect* sEffect;
    Vst2::AEffect* mEffect = nullptr;
    BaseController* mController = nullptr;
};

ScopedProductTree* Vst2WrapperTest::sProduct = nullptr;
Vst2::AEffect* Vst2WrapperTest::sEffect = nullptr;

TEST_F(Vst2WrapperTest, TheInstanceKnowsItsWrapperAndTheChunkIsItsState)
{
    EXPECT_TRUE(mController->IsVST2WrapperHost());
    EXPECT_EQ(mEffect->numParams, mController->getParameterCount());

    mEffect->setParameter(mEffect, 1, 0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(mController->getParamNormalized(1)), 0.25f);

    void* data = nullptr;
    const auto size = Dispatch(Vst2::effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    ASSERT_NE(data, nullptr);
    // The memory behind the chunk belongs to the effect, so the bytes are copied before the next
    // call into the instance.
    const std::vector<char> chunk(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    Steinberg::MemoryStream state;
    ASSERT_EQ(mController->getState(&state), Steinberg::kResultOk);
    // Byte for byte: the chunk adds no header of its own, and saving twice with no change between
    // must give the same bytes.
    EXPECT_EQ(chunk, std::vector<char>(state.getData(), state.getData() + state.getSize()));
}

TEST_F(Vst2WrapperTest, EditsOfTheInstanceAreAutomatedByIndex)
{
    Steinberg::Vst::IComponentHandler* handler = mController->getComponentHandler();
    ASSERT_NE(handler, nullptr);
    handler->beginEdit(1);
    handler->performEdit(1, 0.75);
    handler->endEdit(1);
    // 0.75 has an exact float form, so the conversion from double loses nothing and the tuples can
    // be compared with ==.
    EXPECT_EQ(gAutomation, (std::vector<std::tuple<std::int32_t, std::int32_t, float>>{
                               {Vst2::audioMasterBeginEdit, 1, 0.0f},
                               {Vst2::audioMasterAutomate, 1, 0.75f},
                               {Vst2::audioMasterEndEdit, 1, 0.0f}}));
    EXPECT_EQ(handler->performEdit(99999, 0.5), Steinberg::kInvalidArgument) << "no VST2 parameter";
}

TEST_F(Vst2WrapperTest, SemitoneReadsSemiOnlyWhenTheHostAnswersTheNksCallbacks)
{
    // The instrument's own message thread runs under a VST2 host and takes the change.
    mController->SetParamUnits(0, "semitones");
    // The new unit is taken over on another thread, so the label is polled until it is no longer
    // empty.
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return !Label(0).empty(); }));
    // "semitones" has 9 letters; 8 bytes hold 7 of them and the terminating zero.
    EXPECT_EQ(Label(0), "semiton") << "cut to the ABI's 8 bytes";
    EXPECT_FALSE(mController->GetNksHostNotifier().IsNKSHost());
    gNksAnswer = 1;
    // Nothing but the host's answer has changed since the last read, so the label must follow the
    // current answer and not one remembered from before.
    EXPECT_EQ(Label(0), "semi");
    EXPECT_EQ(Label(1), "") << "other units stay";
}

TEST_F(Vst2WrapperTest, KeyMessagesReachTheHostOnlyAsAnNksHostAndCountOnlyAnAnswerOf1)
{
    NKSHostNotifier& notifier = mController->GetNksHostNotifier();
    EXPECT_FALSE(notifier.SendMessage20(60, 3)) << "the host does not follow the callbacks";
    EXPECT_TRUE(gVendorCalls.empty());

    gNksAnswer = 1;
    EXPECT_TRUE(notifier.SendMessage20(60, 3));
    ASSERT_EQ(gVendorCalls.size(), 1u);
    // The low byte is the message's number: 0x14 is 20 for SendMessage20, and 0x16 below is 22 for
    // SendMessage22. The data are the arguments, one byte each, in order.
    EXPECT_EQ(gVendorCalls[0].index, 0x4B490014);
    EXPECT_EQ(gVendorCalls[0].data, (std::vector<unsigned char>{60, 3}));
    gVendorAnswer = 2;
    // The host does receive this message, as the next line shows; the false result comes from its
    // answer of 2 alone.
    EXPECT_FALSE(notifier.SendMessage22(7)) << "only 1 means taken";
    EXPECT_EQ(gVendorCalls.back().index, 0x4B490016);

    std::uint8_t flag = 0;
    // The opposite direction, from host to plug-in. The reply is written through the pointer,
    // turning flag from 0 to 1, while the return value tells that the request was handled.
    EXPECT_EQ(Dispatch(Vst2::effVendorSpecific, 0x4E49001C, 1, &flag), 1) << "the host's request reaches the notifier";
    EXPECT_EQ(flag, 1);
}

TEST_F(Vst2WrapperTest, TheEditorIsOfferedAndCallsWithoutTheirPointersAreRefused)
{
    EXPECT_NE(mEffect->flags & Vst2::effFlagsHasEditor, 0);
    EXPECT_EQ(Dispatch(Vst2::effEditGetRect, 0, 0, nullptr), 0) << "no place for the rectangle";
    EXPECT_EQ(Dispatch(Vst2::effEditOpen, 0, 0, nullptr), 0) << "no window to open in";
    EXPECT_EQ(Dispatch(Vst2::effEditClose), 1) << "nothing open: nothing to close";
    EXPECT_EQ(Dispatch(Vst2::effEditIdle), 0);
}

TEST_F(Vst2WrapperTest, BlocksRunWithEventsAndControllerChangesOnceSwitchedOn)
{
    float left[64];
    float right[64];
    float* outputs[2] = {left, right};
    // Filled with a value other than 0, so that a cleared buffer can be told from an untouched
    // one.
    std::fill_n(left, 64, 1.0f);
    mEffect->processReplacing(mEffect, nullptr, outputs, 64);
    EXPECT_EQ(left[0], 0.0f) << "cleared while switched off";

    // The sample rate travels in the float argument, which Dispatch fixes at 0, so the dispatcher
    // is called directly.
    EXPECT_EQ(mEffect->dispatcher(mEffect, Vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
    Dispatch(Vst2::effSetBlockSize, 0, 64);
    // Rate and block size are set before this switches processing on.
    Dispatch(Vst2::effMainsChanged, 0, 1);
    Vst2::VstMidiEvent events[3]{};
    // A note-on for key 60 with velocity 100, controller 1 at 64, and a pitch bend with low part 0
    // and high part 64: 64 × 128 = 8192, the centre position.
    const unsigned char messages[3][3] = {{0x90, 60, 100}, {0xB0, 1, 64}, {0xE0, 0, 64}};
    struct // VstEvents with room for three
    {
        // The members must match the layout of VstEvents up to the array, because the wrapper gets
        // this object through a void pointer.
        std::int32_t numEvents;
        Vst2::VstIntPtr reserved;
        Vst2::VstEvent* events[3];
    } list{3, 0, {}};
    for (int i = 0; i < 3; ++i)
    {
        events[i].type = Vst2::kVstMidiType;
        events[i].byteSize = sizeof(Vst2::VstMidiEvent);
        std::memcpy(events[i].midiData, messages[i], 3);
        list.events[i] = reinterpret_cast<Vst2::VstEvent*>(&events[i]);
    }
    EXPECT_EQ(Dispatch(Vst2::effProcessEvents, 0, 0, &list), 1);
    mEffect->setParameter(mEffect, 0, 0.5f);
    // The first block follows the events and the parameter change, and the rest let the note sound
    // on: 4 × 64 = 256 samples. Only finite output is asked for, no particular level.
    for (int block = 0; block < 4; ++block)
        mEffect->processReplacing(mEffect, nullptr, outputs, 64);
    EXPECT_TRUE(std::isfinite(left[63]) && std::isfinite(right[63]));
    // The effect is shared by the suite, so it is left switched off as it was found.
    Dispatch(Vst2::effMainsChanged, 0, 0);
}

// The editor's edits on their way to the audio thread: however many come
// between two blocks, the block takes each parameter's latest once.
TEST(EditorEditsForTheProcessor, ABurstBetweenBlocksArrivesAsItsLatestValueOnceAndNeverGoesBack)
{
    Vst2::LatestParameterValues edits;
    edits.Resize(3);
    constexpr int kEdits = 200000;
    std::thread editor([&] {
        // Odd steps edit parameter 1, even steps parameter 0, and 2 stays untouched. The values
        // rise with i for both, so a value lower than the one before it can only be an older edit.
        for (int i = 1; i <= kEdits; ++i)
            edits.Set(static_cast<std::size_t>(i % 2), i / static_cast<double>(kEdits), 7);
    });
    std::vector<double> taken(3, 0.0);
    bool wentBack = false;
    bool wrongStamp = false;
    const auto takeAll = [&] {
        edits.TakeEach([&](std::size_t index, double value, std::uint32_t stamp) {
            wentBack = wentBack || value < taken[index];
            wrongStamp = wrongStamp || stamp != 7;
            taken[index] = value;
        });
    };
    // The last edit of parameter 0 is 200000 / 200000, exactly 1.0. The loop ends only if that
    // value arrives, so a lost last edit would show as a hang.
    while (taken[0] < 1.0)
        takeAll();
    editor.join();
    // Once the editor has finished, one more pass takes parameter 1's last edit, 199999 / 200000,
    // in case the loop ended without it.
    takeAll();
    EXPECT_FALSE(wentBack) << "a later block never takes an older edit";
    EXPECT_FALSE(wrongStamp);
    EXPECT_DOUBLE_EQ(taken[0], 1.0);
    EXPECT_DOUBLE_EQ(taken[1], (kEdits - 1) / static_cast<double>(kEdits));
    EXPECT_EQ(taken[2], 0.0) << "a parameter never edited is never taken";
    int again = 0;
    edits.TakeEach([&](std::size_t, double, std::uint32_t) { ++again; });
    EXPECT_EQ(again, 0) << "each edit is taken once";
    // Resize(3) allows the indexes 0 to 2.
    edits.Set(5, 0.5, 0);
    edits.TakeEach([&](std::size_t, double, std::uint32_t) { ++again; });
    EXPECT_EQ(again, 0) << "an index past the parameters is ignored";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
