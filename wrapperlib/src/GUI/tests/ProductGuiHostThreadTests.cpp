// The product's editor built in this process and shown on a window while a
// host plays: "Next Preset" pressed from a thread of the host's ends on the
// last preset asked for and no step of a load on the message thread waits
// for the audio thread; a flood of host values reaches the editor's widgets
// once per frame, not once per value.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "testsupport/Vst3TestQueues.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

class ProductGuiWhilePlaying : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sLibrary = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        sRig = std::make_unique<ProductGuiRig>(TRELLION_PLUGIN_BUNDLE);
        sOpen = sRig->Open();
        if (!sOpen)
            return;
        sRig->Root()->addToDesktop(0);
        sRig->Root()->setVisible(true);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 64, 48000.0};
        sOpen = sRig->Controller().setupProcessing(setup) == Steinberg::kResultOk;
        sRig->Controller().setActive(true);
        sRig->Controller().setProcessing(true);
    }
    static void TearDownTestSuite()
    {
        if (sRig != nullptr && sRig->Root() != nullptr)
            sRig->Root()->removeFromDesktop();
        sRig.reset();
        sLibrary.reset();
    }
    void SetUp() override { ASSERT_TRUE(sOpen) << "the product's editor was built"; }

    /** Runs the loop until the condition holds, at most the given time (a
        bound for a loaded machine, not a timing check). */
    static bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 30000)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        return true;
    }
    static std::uint32_t HostId(const std::string& displayName)
    {
        for (const ProbedParameter& parameter : ProductGuiRig::HostParameters())
            if (parameter.displayName == displayName)
                return parameter.id;
        ADD_FAILURE() << displayName;
        return 0;
    }
    static std::string CurrentPreset()
    {
        return sRig->Controller().GetPresetManager()->GetCurrentPresetId().name;
    }

    /** The host's audio thread: blocks of 64 samples, a note held. */
    class HostAudio
    {
    public:
        HostAudio()
        {
            mBlock.SetUp(64, mEvents, mChanges);
            mThread = std::thread([this] {
                mEvents.Note(true, 60, 0.8f);
                while (!mStop.load())
                {
                    sRig->Controller().process(mBlock.Data());
                    mEvents.Clear();
                    mBlocks.fetch_add(1);
                }
            });
        }
        ~HostAudio()
        {
            mStop = true;
            mThread.join();
        }
        HostAudio(const HostAudio&) = delete;
        HostAudio& operator=(const HostAudio&) = delete;
        long Blocks() const { return mBlocks.load(); }

    private:
        Corvane::Test::TestEventList mEvents;
        Corvane::Test::TestParameterChanges mChanges;
        Corvane::Test::TestStereoBlock mBlock;
        std::atomic<bool> mStop{false};
        std::atomic<long> mBlocks{0};
        std::thread mThread;
    };

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sLibrary;
    static std::unique_ptr<ProductGuiRig> sRig;
    static bool sOpen;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> ProductGuiWhilePlaying::sLibrary;
std::unique_ptr<ProductGuiRig> ProductGuiWhilePlaying::sRig;
bool ProductGuiWhilePlaying::sOpen = false;

TEST_F(ProductGuiWhilePlaying, NextPressesFromAHostThreadEndOnTheLastPresetAskedForAndNoLoadStepHereWaits)
{
    BaseController& controller = sRig->Controller();
    const std::uint32_t next = HostId("Next Preset");
    const auto press = [&] {
        controller.setParamNormalized(next, 1.0);
        controller.setParamNormalized(next, 0.0);
    };
    ASSERT_TRUE(PumpUntil([] { return !CurrentPreset().empty(); }));

    // The browser's order, one press at a time until it wraps.
    std::vector<std::string> order{CurrentPreset()};
    for (int step = 0; step < 40; ++step)
    {
        press();
        const std::string previous = order.back();
        ASSERT_TRUE(PumpUntil([&] { return CurrentPreset() != previous; })) << "step " << step;
        if (CurrentPreset() == order.front())
            break;
        order.push_back(CurrentPreset());
    }
    ASSERT_GT(order.size(), 2u);

    const HostAudio audio;
    ASSERT_TRUE(PumpUntil([&] { return controller.IsAudioRunning() && audio.Blocks() > 10; }));
    const std::thread::id messageThread = std::this_thread::get_id();
    std::atomic<int> messageThreadPauses{0};
    std::atomic<int> otherPauses{0};
    sRig->SetWaitPauseHook([&] {
        (std::this_thread::get_id() == messageThread ? messageThreadPauses : otherPauses).fetch_add(1);
    });
    std::atomic<bool> pressed{false};
    std::thread host([&] {
        for (int p = 0; p < 20; ++p)
        {
            controller.setParamNormalized(next, 1.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            controller.setParamNormalized(next, 0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        pressed = true;
    });
    PumpUntil([&] { return pressed.load(); }, 60000);
    host.join();
    const std::string expected = order[20 % order.size()];
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == expected && !controller.GetPresetManager()->IsLoadUnderWay(); }))
        << CurrentPreset() << " instead of " << expected;
    sRig->SetWaitPauseHook(nullptr);
    EXPECT_EQ(messageThreadPauses.load(), 0) << "a step of a load on the message thread waited for the audio thread";
    EXPECT_GT(otherPauses.load(), 0) << "the loader's worker waited for the fades";
}

/** Counts the ticks of the editor's frame clock from its making on. */
class FrameTicks : public JuceCorvaneLib::DeclarativeUI::FrameClock::IClient
{
public:
    explicit FrameTicks(JuceCorvaneLib::DeclarativeUI::FrameClock& clock) { clock.Attach(*this); }
    void OnFrame() override { ++mTicks; }
    int mTicks = 0;
};

/** A widget's listener of one parameter that counts its calls. */
class FloodCountingWidget : public IParamListener
{
public:
    void OnParamChanged(std::uint32_t, const ParamValue& value, std::uint32_t) override
    {
        ++mCalls;
        mLast = value.IsFloat() ? value.GetFloat() : -1.0f;
    }
    bool BelongsToGui() const override { return true; }
    int mCalls = 0;
    float mLast = -1.0f;
};

TEST_F(ProductGuiWhilePlaying, AFloodOfHostValuesReachesTheShownEditorsWidgetsOncePerFrame)
{
    BaseController& controller = sRig->Controller();
    const auto cutoff = sRig->ParamId("Filter1_Cutoff");
    ASSERT_TRUE(cutoff);
    FloodCountingWidget widget;
    controller.GetParameterNotifier().AddListener(*cutoff, &widget, false);
    ASSERT_TRUE(PumpUntil([&] { return !controller.GetPresetManager()->IsLoadUnderWay(); }));
    // What the editor held back for its next frame has reached the widget
    // once a whole frame has passed.
    JuceCorvaneLib::DeclarativeUI::FrameClock& clock = sRig->Root()->GetFrameClock();
    {
        const FrameTicks ticks(clock);
        ASSERT_TRUE(PumpUntil([&] { return ticks.mTicks >= 2; })) << "two frames of the editor";
    }
    widget.mCalls = 0;

    for (int value = 0; value < 1000; ++value)
        controller.setParamNormalized(*cutoff, 0.2 + value * 0.0005);
    EXPECT_EQ(widget.mCalls, 0) << "nothing until the frame";
    EXPECT_FLOAT_EQ(sRig->GetNormalised("Filter1_Cutoff"), 0.2f + 999 * 0.0005f) << "the parameter itself at once";
    ASSERT_TRUE(PumpUntil([&] { return widget.mCalls > 0; })) << "the flood shown";
    // A second update would come at a later frame.
    {
        const FrameTicks ticks(clock);
        ASSERT_TRUE(PumpUntil([&] { return ticks.mTicks >= 2; })) << "two frames after the first update";
    }
    EXPECT_EQ(widget.mCalls, 1) << "one update for the whole flood";
    EXPECT_FLOAT_EQ(widget.mLast, 0.2f + 999 * 0.0005f) << "the newest value";

    // A change of another origin reaches the widgets at once.
    controller.SetParamValue(ParamOrigin::kSystem, *cutoff, ParamValue(0.3f));
    EXPECT_EQ(widget.mCalls, 2);
    controller.GetParameterNotifier().RemoveListener(*cutoff, &widget);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
