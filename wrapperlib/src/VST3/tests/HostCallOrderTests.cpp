// The product instrument as hosts call it, without the bundle: what a host
// lists for a new instance whatever order it calls in, host values of ids
// the instrument does not have, a renamed macro's title per instance, and
// restores while a note plays, which never make the host's thread wait for
// the audio thread.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Corvane::Test::WaitUntil;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

/** A host's handler: it lists the parameters once, then learns of values
    only from edits and from a restart that says they changed; it counts the
    restarts that say the titles changed. */
class ListingHost : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        if (mValues.count(id) != 0)
            mValues[id] = value;
        return kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        if ((flags & Steinberg::Vst::kParamValuesChanged) != 0 && mController != nullptr)
            for (auto& [id, value] : mValues)
                value = mController->getParamNormalized(id);
        if ((flags & Steinberg::Vst::kParamTitlesChanged) != 0)
            ++mTitleRestarts;
        return kResultOk;
    }

    /** The host's list: each parameter's default, as a host that shows the
        defaults until told otherwise seeds it, or its value at that moment. */
    void List(BaseController& controller, bool defaults)
    {
        mController = &controller;
        for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            // The MIDI helpers list no default a host shows.
            if (controller.getParameterInfo(index, info) != kResultOk || info.defaultNormalizedValue < 0.0)
                continue;
            mValues[info.id] = defaults ? info.defaultNormalizedValue : controller.getParamNormalized(info.id);
        }
    }

    std::map<Steinberg::Vst::ParamID, double> mValues;
    /** Restarts that told it to read the titles again. */
    std::atomic<int> mTitleRestarts{0};

private:
    BaseController* mController = nullptr;
};

/** The component's state handed to the controller side, as hosts that keep
    the two apart do after creating them. */
void HandComponentState(BaseController& controller)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    ASSERT_EQ(controller.getState(stream), kResultOk);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller.setComponentState(stream), kResultOk);
}

/** The level of blocks with a note held from the first, in dB. */
double PlayedLevel(ProductInstrumentRig& rig, int blocks)
{
    rig.NoteAgain();
    double sum = 0.0;
    std::size_t count = 0;
    for (int b = 0; b < blocks; ++b)
    {
        EXPECT_TRUE(rig.Block(false));
        for (const std::vector<float>* channel : {&rig.Left(), &rig.Right()})
            for (const float sample : *channel)
                sum += static_cast<double>(sample) * sample;
        count += rig.Left().size() * 2;
    }
    return 10.0 * std::log10(sum / static_cast<double>(count) + 1e-30);
}

struct CallOrder
{
    const char* name;
    /** The host seeds its list from the defaults (else the values). */
    bool listsDefaults;
    /** The component state reaches the controller before the list. */
    bool stateFirst;
};

void PrintTo(const CallOrder& order, std::ostream* out)
{
    *out << order.name;
}

class HostCallOrder : public ::testing::TestWithParam<CallOrder>
{
};

/** A new instance started as the host of the call order does. */
struct StartedInOrder
{
    explicit StartedInOrder(const CallOrder& order) : rig(false)
    {
        rig.mAfterInitialize = [&](BaseController& controller) {
            controller.setComponentHandler(&host);
            if (order.stateFirst)
                HandComponentState(controller);
            host.List(controller, order.listsDefaults);
            if (!order.stateFirst)
                HandComponentState(controller);
        };
        ready = rig.Start();
    }
    ListingHost host;
    ProductInstrumentRig rig;
    bool ready = false;
};

TEST_P(HostCallOrder, ANewInstancesHostShowsEveryValueTheInstrumentHasAndPlays)
{
    double untouched = 0.0;
    {
        StartedInOrder started(GetParam());
        ASSERT_TRUE(started.ready);
        BaseController& controller = started.rig.Controller();
        ASSERT_GT(started.host.mValues.size(), 500u);
        int differing = 0;
        std::string first;
        for (const auto& [id, shown] : started.host.mValues)
            if (std::abs(shown - controller.getParamNormalized(id)) > 1e-6 && differing++ == 0)
                first = std::to_string(id) + ": shown " + std::to_string(shown) + ", has " +
                        std::to_string(controller.getParamNormalized(id));
        EXPECT_EQ(differing, 0) << first;
        const auto level = ProductInstrumentRig::ParamId("Amp1_Level");
        ASSERT_TRUE(level);
        Steinberg::Vst::String128 text{};
        ASSERT_EQ(controller.getParamStringByValue(*level, started.host.mValues[*level], text), kResultOk);
        EXPECT_NEAR(std::stod(std::string(text, text + 16)), -10.0, 0.05) << "the Init preset's level";
        // As many blocks as the writing back below takes, without its values.
        for (std::size_t block = 0; block <= started.host.mValues.size() / 16; ++block)
            ASSERT_TRUE(started.rig.Automate({}));
        untouched = PlayedLevel(started.rig, 40);
    }

    // What the engine plays: a host writing every shown value back, to the
    // controller and with the blocks, changes nothing heard.
    StartedInOrder started(GetParam());
    ASSERT_TRUE(started.ready);
    std::vector<std::pair<std::uint32_t, double>> changes;
    for (const auto& [id, shown] : started.host.mValues)
    {
        started.rig.Controller().setParamNormalized(id, shown);
        changes.emplace_back(id, shown);
        if (changes.size() == 16)
        {
            ASSERT_TRUE(started.rig.Automate(changes));
            changes.clear();
        }
    }
    if (started.host.mValues.size() % 16 != 0)
        ASSERT_TRUE(started.rig.Automate(changes));
    else
        ASSERT_TRUE(started.rig.Automate({}));
    EXPECT_NEAR(PlayedLevel(started.rig, 40), untouched, 0.1);
}

const CallOrder kCallOrders[] = {
    {"HandlerThenDefaultsListedThenComponentState", true, false},
    {"HandlerThenComponentStateThenValuesListed", false, true},
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostCallOrder, ::testing::ValuesIn(kCallOrders),
                         [](const ::testing::TestParamInfo<CallOrder>& info) { return std::string(info.param.name); });

TEST(HostValueIds, UnknownIdsAreRefusedAndLoggedOnceEachAndEveryDeclaredParameterStillTakesValues)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    BaseController& controller = rig.Controller();
    CLog::GetInstance().SetCategoryLevel("parameters", CLog::kInfo);
    Corvane::Test::CapturingLogSink log;
    std::vector<Steinberg::Vst::ParamID> declared;
    for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        declared.push_back(info.id);
    }

    // An old project's automation of parameters the instrument no longer has.
    const auto unknown = [](std::uint32_t k) { return 0x10000000u + k * 7u; };
    for (int pass = 0; pass < 2; ++pass)
    {
        std::thread host([&] {
            for (std::uint32_t k = 0; k < 10000; ++k)
                ASSERT_EQ(controller.setParamNormalized(unknown(k), 0.5), kResultFalse) << k;
        });
        host.join();
        for (std::uint32_t k = 0; k < 100; ++k)
            EXPECT_EQ(controller.setParamNormalized(unknown(k), 0.5), kResultFalse) << "on the message thread " << k;
    }
    long refusals = 0;
    for (const std::string& line : log.Messages())
        refusals += line.find("refused: the instrument has no such parameter") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 10000) << "once per id";

    // Afterwards every declared parameter still takes a value from a host
    // thread (its own value: nothing changes, nothing is refused).
    std::thread host([&] {
        for (const Steinberg::Vst::ParamID id : declared)
            ASSERT_EQ(controller.setParamNormalized(id, controller.getParamNormalized(id)), kResultOk) << id;
    });
    host.join();
    CLog::GetInstance().SetCategoryLevel("parameters", CLog::kWarning);
}

/** The title a host lists for the id. */
std::u16string HostTitle(BaseController& controller, Steinberg::Vst::ParamID id)
{
    for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        if (controller.getParameterInfo(index, info) == kResultOk && info.id == id)
            return std::u16string(reinterpret_cast<const char16_t*>(info.title));
    }
    return u"(not listed)";
}

TEST(ProductRecords, TheProductHoldsOneRunsProcessDataAndOneSlotsQueuesAndPlays)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    EXPECT_EQ(rig.Controller().GetMixer()->CountRunRecords(), 1u);
    EXPECT_EQ(rig.Controller().GetProcessDataManager()->CountSlotQueues(), 1u);
    EXPECT_GT(PlayedLevel(rig, 40), -60.0) << "the held note sounds";
}

TEST(HostParameterTitles, AMacroRenamedInOneInstanceReachesItsHostAloneAndTheOtherKeepsTheSharedTitle)
{
    ProductInstrumentRig first;
    ProductInstrumentRig second;
    ASSERT_TRUE(first.IsReady() && second.IsReady());
    ListingHost firstHost;
    ListingHost secondHost;
    ASSERT_EQ(first.Controller().setComponentHandler(&firstHost), kResultOk);
    ASSERT_EQ(second.Controller().setComponentHandler(&secondHost), kResultOk);
    const auto macro = ProductInstrumentRig::ParamId("__Macro2");
    const auto macroName = ProductInstrumentRig::ParamId("__Macro2_Name");
    ASSERT_TRUE(macro && macroName);
    const std::u16string shared = HostTitle(second.Controller(), *macro);
    ASSERT_EQ(HostTitle(first.Controller(), *macro), shared);

    // The user names the macro in the first instance's editor.
    ParamValue name;
    name.SetData("Sweep", 6);
    first.Controller().SetParamValue(ParamOrigin::kFirstEditor, *macroName, name);
    ASSERT_TRUE(WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        return HostTitle(first.Controller(), *macro).find(u"Sweep") != std::u16string::npos;
    }, std::chrono::seconds(30))) << "the renamed title reaches the host";
    // What the rename posted to either instance has run.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the messages the rename posted";
    EXPECT_GE(firstHost.mTitleRestarts.load(), 1) << "its host is told to read the titles again";
    EXPECT_EQ(secondHost.mTitleRestarts.load(), 0);
    EXPECT_EQ(HostTitle(second.Controller(), *macro), shared) << "the other instance keeps the content's title";

    ASSERT_EQ(first.Controller().setComponentHandler(nullptr), kResultOk);
    ASSERT_EQ(second.Controller().setComponentHandler(nullptr), kResultOk);
}

/** A host that holds its own lock through a run of state calls (a preset
    load: component, controller's component state, controller), as Ardour
    does: a restart asked inside the run would wait for it forever. */
class StateRunHost : public ListingHost
{
public:
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        if (mInRun)
            ++mRestartsInRun;
        return ListingHost::restartComponent(flags);
    }
    /** The host's preset load: the same bytes through each state call. */
    void LoadState(BaseController& controller, const std::string& bytes)
    {
        mInRun = true;
        for (int call = 0; call < 3; ++call)
        {
            auto stream = Steinberg::owned(new Steinberg::MemoryStream);
            stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), nullptr);
            stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
            EXPECT_EQ(call == 1 ? controller.setComponentState(stream) : controller.setState(stream), kResultOk);
        }
        mInRun = false;
    }
    std::atomic<bool> mInRun{false};
    std::atomic<int> mRestartsInRun{0};
};

TEST(HostStateRun, TheHostReadsARestoresValuesOnlyOnceItsStateCallsReturned)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    StateRunHost host;
    ASSERT_EQ(rig.Controller().setComponentHandler(&host), kResultOk);
    host.List(rig.Controller(), false);
    const auto drift = ProductInstrumentRig::ParamId("Global_Drift");
    ASSERT_TRUE(drift);
    ASSERT_EQ(rig.Controller().setParamNormalized(*drift, 0.7), kResultOk);
    const std::string saved = rig.SaveState();
    ASSERT_EQ(rig.Controller().setParamNormalized(*drift, 0.2), kResultOk);
    host.mValues[*drift] = 0.2;

    host.LoadState(rig.Controller(), saved);
    EXPECT_EQ(host.mRestartsInRun.load(), 0) << "nothing waits for the host's own lock";
    EXPECT_NEAR(rig.Controller().getParamNormalized(*drift), 0.7, 1e-6);
    EXPECT_TRUE(WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        return std::abs(host.mValues[*drift] - 0.7) < 1e-6;
    }, std::chrono::seconds(30))) << "told once the run returned, the host reads the restored value";
    ASSERT_EQ(rig.Controller().setComponentHandler(nullptr), kResultOk);
}

/** The module as a host enters it, so that the plug-in runs its own message
    thread and the test's thread is one of the host's. */
class HostEnteredModule
{
public:
    HostEnteredModule() { InitDll(); }
    ~HostEnteredModule() { ExitDll(); }
    HostEnteredModule(const HostEnteredModule&) = delete;
    HostEnteredModule& operator=(const HostEnteredModule&) = delete;
};

TEST(RestoreWhilePlaying, AHundredRestoresNeverMakeTheHostsThreadWaitAndEachIsInForceAfterTheNextBlocks)
{
    const HostEnteredModule entered;
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    ASSERT_TRUE(PluginMessageThread::IsRunning());
    BaseController& controller = rig.Controller();
    const std::thread::id caller = std::this_thread::get_id();
    const auto cutoff = ProductInstrumentRig::ParamId("Filter1_Cutoff");
    ASSERT_TRUE(cutoff);

    // Two states apart in a knob, taken before the audio runs.
    const auto value = [&](std::uint32_t id) {
        const PluginMessageThread::ScopedLock lock;
        return controller.GetParamFloatValue(id);
    };
    controller.setParamNormalized(*cutoff, 0.3);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(value(*cutoff) - 0.3f) < 1e-6f; }));
    const std::string low = rig.SaveState();
    controller.setParamNormalized(*cutoff, 0.7);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(value(*cutoff) - 0.7f) < 1e-6f; }));
    const std::string high = rig.SaveState();

    // The host's audio thread plays a held note; every pause of a wait for
    // it lasts until its next block, and is counted by thread.
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        while (!stop.load())
        {
            rig.Block(false);
            blocks.fetch_add(1);
        }
    });
    std::atomic<int> callerPauses{0};
    std::atomic<int> otherPauses{0};
    const auto counted = [&] {
        (std::this_thread::get_id() == caller ? callerPauses : otherPauses).fetch_add(1);
        const long seen = blocks.load();
        WaitUntil([&] { return blocks.load() > seen || stop.load(); });
    };
    rig.Rig().mOnWaitPause = counted;
    auto& presets = static_cast<PresetManager&>(*controller.GetPresetManager());
    presets.SetWaitPause(counted);
    ASSERT_TRUE(WaitUntil([&] { return controller.IsAudioRunning(); }));

    int notInForce = 0;
    for (int restore = 0; restore < 100; ++restore)
    {
        const bool toLow = restore % 2 == 0;
        EXPECT_TRUE(rig.RestoreState(toLow ? low : high)) << restore;
        const float expected = toLow ? 0.3f : 0.7f;
        EXPECT_NEAR(controller.getParamNormalized(*cutoff), expected, 1e-6) << "answered at once, " << restore;
        if (!WaitUntil([&] { return std::abs(value(*cutoff) - expected) < 1e-6f && !presets.IsLoadUnderWay(); }))
            ++notInForce;
    }
    stop = true;
    audio.join();
    rig.Rig().mOnWaitPause = nullptr;
    presets.SetWaitPause([] {});
    EXPECT_EQ(callerPauses.load(), 0) << "the host's thread waited for the audio thread";
    EXPECT_GT(otherPauses.load(), 0) << "the loader's worker waited for the fades instead";
    EXPECT_EQ(notInForce, 0);
    EXPECT_EQ(rig.SaveState(), high) << "the last state, as it was saved";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
