// The audio thread's propagation against the message thread's, and mappings
// that form cycles or overfill a destination.

#include "wrapperlib/src/Macros/tests/MacroFanOutRig.h"
#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "testsupport/ScopedCountingThread.h"

#include <random>
#include <set>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Corvane::Test::ScopedCountingThread;

/** Macro 1 drives Cutoff (a bent curve at amount 0.8) and the on/off GateA;
    Knob mirrors Cutoff's base; macro 2 drives Drive, which Relay mirrors;
    Knob -> Relay would be a chain but Knob maps Cutoff, so Relay's own
    mapping (Drive) is the one the audio side forwards along. */
class AudioMappingTest : public LiveMappingTest
{
protected:
    void SetUp() override
    {
        LiveMappingTest::SetUp();
        Set("Cutoff", 0.4f);
        Set("GateA", 1.0f);
        Set("Drive", 0.3f);
        Map("__Macro1", "Cutoff", 0);
        Map("__Macro1", "GateA", 1);
        Map("Knob", "Cutoff");
        Map("__Macro2", "Drive", 0);
        Map("Relay", "Drive");
        // Bend macro 1's first curve into three segments and lower its amount.
        const std::vector<std::pair<std::string, float>> curve{
            {"Steps", 0.75f}, {"X0", 0.0f}, {"X1", 0.3f}, {"X2", 0.6f}, {"X3", 1.0f},
            {"Y0", 0.1f},     {"Y1", 0.7f}, {"Y2", 0.2f}, {"Y3", 0.9f}};
        for (const auto& [name, value] : curve)
            Edit("Macro1_Env1_" + name, value);
        Edit("Macro1_Amount1", 0.8f);
        Manager().PublishSnapshot();
        FillMirrors(mBlock.Mirrors(), *mController, 1);
    }

    /** The audio side's changes for a source value, as the process-data
        manager asks for them at a block. */
    const MappedChangeList& Propagate(std::uint32_t source, float value)
    {
        return mBlock.Run(Manager(), source, value);
    }

    BlockPropagation mBlock;
};

TEST_F(AudioMappingTest, TheAudioSideGivesTheEditorsTotalsWithoutAllocatingOrLocking)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    struct Step
    {
        std::uint32_t mSource;
        float mValue;
        std::vector<std::pair<std::uint32_t, float>> mExpected;
    };
    std::vector<Step> steps;
    for (int k = 0; k < 200; ++k)
    {
        const std::string source = k % 3 == 2 ? "__Macro2" : "__Macro1";
        const float value = unit(random);
        Edit(source, value);
        Step step{Id(source), value, {}};
        for (const char* name : {"Cutoff", "GateA", "Knob", "Drive", "Relay"})
            step.mExpected.emplace_back(Id(name), Value(name));
        steps.push_back(std::move(step));
    }

    std::vector<MappedChangeList> results(steps.size(), MappedChangeList(16));
    long allocations = -1;
    long locks = -1;
    {
        ScopedCountingThread counting;
        for (std::size_t k = 0; k < steps.size(); ++k)
        {
            const MappedChangeList& changes = Propagate(steps[k].mSource, steps[k].mValue);
            std::copy_n(changes.begin(), std::min<std::size_t>(changes.size(), 16), results[k].begin());
            results[k][15].mId = static_cast<std::uint32_t>(changes.size());
        }
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_EQ(allocations, 0);
    if (ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }

    for (std::size_t k = 0; k < steps.size(); ++k)
    {
        const std::size_t count = results[k][15].mId;
        ASSERT_GE(count, 1u) << "step " << k;
        for (std::size_t c = 0; c < count; ++c)
        {
            const MappedChange& change = results[k][c];
            const auto expected = std::find_if(steps[k].mExpected.begin(), steps[k].mExpected.end(),
                                               [&](const auto& e) { return e.first == change.mId; });
            ASSERT_NE(expected, steps[k].mExpected.end()) << "unexpected change of " << change.mId;
            EXPECT_NEAR(change.mValue, expected->second, 1e-6) << "step " << k << " id " << change.mId;
        }
    }
}

TEST(AudioMappingFirstBlock, AMacroOfEightMappingsFansOutInItsFirstBlockWithoutAllocatingOrLocking)
{
    FanOutRig rig(FanOutRig::Shape::kEightDestinations);
    long allocations = -1;
    long locks = -1;
    {
        // The first block after the instance was made: it takes the snapshot and propagates.
        ScopedCountingThread counting;
        rig.Propagate(0.5f);
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_EQ(allocations, 0);
    if (ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    std::set<std::uint32_t> reached;
    for (const MappedChange& change : rig.Changes())
        reached.insert(change.mId);
    for (const char* name : {"Cutoff", "Resonance", "Drive", "GateA", "GateB", "Mode", "MacroShape", "SplitPointMode"})
        EXPECT_EQ(reached.count(*GetParamIdFromName(kMacroInstrument, 0, name)), 1u) << name;
}

TEST_F(AudioMappingTest, SingleMappingsAndCollectionsAreReadFromThePublishedMappings)
{
    IAudioMappingManager& audio = Manager();
    audio.TakeMappingsChanged();
    EXPECT_EQ(audio.GetMappedParam(Id("Relay"), 0), Id("Drive"));
    EXPECT_EQ(audio.GetMappedParam(Id("__Macro1"), 1), Id("GateA"));
    MappingCollection collection;
    audio.CollectMappingsForSource(Id("Cutoff"), collection);
    EXPECT_EQ(collection.mCount, 2u) << "macro 1 and Knob";

    Map("Relay", "Resonance");
    EXPECT_EQ(audio.GetMappedParam(Id("Relay"), 0), Id("Drive")) << "nothing changes before the next block";
    Manager().PublishSnapshot();
    EXPECT_TRUE(audio.TakeMappingsChanged());
    EXPECT_EQ(audio.GetMappedParam(Id("Relay"), 0), Id("Resonance"));
}

class RobustnessTest : public LiveMappingTest
{
};

TEST_F(RobustnessTest, ACycleOfMappingsEndsWithEachParameterWrittenOnce)
{
    Map("Knob", "Relay");
    Map("Relay", "Knob");
    RecordingListener listener;
    mController->GetParameterNotifier().AddListener(Id("Relay"), &listener, false);
    Edit("Knob", 0.6f);
    // Knob is a source and a watched destination: the edit road and the
    // listener each answer once, silently, and nothing goes round again.
    EXPECT_LE(listener.mCalls.size(), 3u);
    for (const RecordingListener::Call& call : listener.mCalls)
    {
        EXPECT_FLOAT_EQ(call.mValue, 0.6f);
        EXPECT_TRUE(call.mOrigin == 8 || call.mOrigin == 9) << call.mOrigin;
    }
    EXPECT_FLOAT_EQ(Value("Relay"), 0.6f);
    EXPECT_TRUE(LoggedContaining("[Mapping] mapping cycle at "));

    // The loaded form of the same preset, and the audio side, end as well.
    Manager().LoadCurrentSlot(2, false, false, false, 0, std::nullopt);
    Manager().PublishSnapshot();
    ParameterMirrors mirrors;
    FillMirrors(mirrors, *mController, 1);
    MappedChangeList sources;
    MappedChangeList changes;
    sources.reserve(64);
    changes.reserve(64);
    MappingScratchMap a;
    MappingScratchMap b;
    IAudioMappingManager& audio = Manager();
    audio.TakeMappingsChanged();
    audio.CopySourceList(sources);
    audio.ComputeMappedChanges(Id("Knob"), 0.2f, mirrors, changes, sources, a, b);
    EXPECT_LE(changes.size(), 4u);
}

TEST_F(RobustnessTest, AnOverfullDestinationKeepsThirtySixMappingsAndThrowsNothing)
{
    MappingFamily& family = ParamMappingMgrTestAccess::Slot(Manager(), 0).mFamilies["Macro1_Mapped"];
    family.mHolders.assign(40, Id("Macro1_Mapped1"));
    family.mSources.assign(40, Id("__Macro1"));
    family.mDestinations.assign(40, Id("Cutoff"));
    family.mAmounts.assign(40, Id("Macro1_Amount1"));
    MappingEntryList list;
    EXPECT_NO_THROW(Manager().CollectMappingsForDestination(Id("Cutoff"), list));
    EXPECT_EQ(list.size(), 36u);
    EXPECT_TRUE(Logged("[Mapping] too many mappings for " + std::to_string(Id("Cutoff"))));
    EXPECT_NO_THROW(Edit("__Macro1", 0.7f));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
