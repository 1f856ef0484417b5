// The shell's use of the engine-facing actions over the fake engines: slot
// 0's engine cache copied into the engine host when processing is
// initialised, and the poly limiter's values reaching the engine and the
// edit road, single or multi as the parts say; the engine creation's timing
// for the console.

#include "wrapperlib/src/VST3/tests/SlotInstrumentTestSupport.h"

#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "wrapperlib/src/actions/EngineCache.h"
#include "wrapperlib/src/Remote/IPerformanceRecorder.h"
#include "wrapperlib/src/actions/PolyLimiter.h"

#include <cstring>

namespace Corvane::WrapperLib::Test
{
namespace
{

class EngineActionsShellTest : public SlotInstrumentTest
{
protected:
    /** Gives slot 0 the engine cache of the element, as its actions file would. */
    void MainCache(const std::string& element)
    {
        const auto document = ParseXmlString(element);
        JuceCorvaneLib::DeclarativeUI::SShared context;
        Live(0).mEngineCache = EngineCache::Create(*document->Root(), context);
    }
    std::size_t Cached(std::int32_t processorId)
    {
        const auto& entries = Engines().GetCacheEntries();
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.mProcessorId == processorId;
        }));
    }
    /** The floats pushed to the processor for an id, in order. */
    std::vector<float> Pushed(std::uint32_t id)
    {
        std::vector<float> values;
        for (const auto& push : Controller().ProcessData().mPushes)
            if (push.mId == id && push.mBytes.size() == sizeof(float))
            {
                float value = 0.0f;
                std::memcpy(&value, push.mBytes.data(), sizeof value);
                values.push_back(value);
            }
        return values;
    }
};

TEST_F(EngineActionsShellTest, ProcessingTakesSlotZerosEngineCache)
{
    const std::int32_t part = SlotInstrumentTree::ProcessorOf(kPartA);
    MainCache(R"(<engine_cache max_count="3" smooth_transition="1" transition_kind="play_both">
                   <instrument name="Part71" min_count="2" max_count="1"/></engine_cache>)");
    ASSERT_TRUE(Controller().InitProcessing());
    EXPECT_EQ(Engines().GetCacheCapacity(), 3u);
    const auto& limits = Engines().GetCacheLimits().at(part);
    EXPECT_EQ(std::make_pair(limits.mPreloadCount, limits.mMaxCount), std::make_pair(1u, 1u)) << "min lowered to max";
    EXPECT_EQ(Cached(part), 1u);
    EXPECT_EQ(Controller().GetEngineTransitionKind(), 2);

    MainCache(R"(<engine_cache max_count="0"><instrument name="Part71" min_count="1"/></engine_cache>)");
    ASSERT_TRUE(Controller().InitProcessing());
    EXPECT_TRUE(Engines().GetCacheEntries().empty());
    EXPECT_EQ(Controller().GetEngineTransitionKind(), 0);

    Live(0).mEngineCache.reset();
    ASSERT_TRUE(Controller().InitProcessing());
    EXPECT_EQ(Engines().GetCacheCapacity(), 0u) << "no element, no cache";
}

TEST_F(EngineActionsShellTest, ProcessingTimesTheEngineCreationForTheConsole)
{
    IPerformanceRecorder* recorder = Controller().GetPerformanceRecorder();
    ASSERT_NE(recorder, nullptr) << "every instance has its recorder";
    recorder->ClearNamedDataPoints();
    EXPECT_FALSE(recorder->GetNamedDataPoint("Audio Engine Creation"));
    ASSERT_TRUE(Controller().InitProcessing());
    const std::optional<float> creation = recorder->GetNamedDataPoint("Audio Engine Creation");
    ASSERT_TRUE(creation);
    EXPECT_GE(*creation, 0.0f);
}

TEST_F(EngineActionsShellTest, TheLimitersValuesReachTheEngineAndTheEditRoad)
{
    FakeModule engine(mTree.Engine(kLimited));
    engine.Config().mParameters = {FakeParameter{"Voices", 5}};
    Controller().mCreators.mPolyLimiter = ActionCreators::Default().mPolyLimiter;

    Controller().SetSlotInstrument(1, kLimited);
    ASSERT_NE(Live(1).mPolyLimiter, nullptr);
    const std::uint32_t voices = IdIn(kLimited, "Voices", 1);
    Controller().SetParamValue(ParamOrigin::kSilent, voices, ParamValue(1.0f));
    Controller().ExchangeLoadedSlots(1, false);
    Controller().RebindSlotEngines(1, {});

    // 16 voices requested, 8 allowed: the engine plays the label "8".
    const auto limited = Controller().GetSlotPolyLimiterValues(1);
    ASSERT_TRUE(limited && (*limited)[0]);
    EXPECT_EQ((*limited)[0]->first, voices);
    EXPECT_FLOAT_EQ((*limited)[0]->second, 0.75f);
    EXPECT_FALSE(Controller().GetSlotPolyLimiterValues(2)) << "slot 2 has no limiter";
    const std::uint32_t engineId = Controller().GetParameterDescriptor(voices).mEngineParamId.Load();
    const FakeRecording& recording = *engine.Control().mRecordings.back();
    const auto calls = recording.Calls(FakeCall::kSetParameter);
    const auto last = std::find_if(calls.rbegin(), calls.rend(), [&](const FakeCall& c) { return c.mId == engineId; });
    ASSERT_NE(last, calls.rend());
    EXPECT_FLOAT_EQ(last->mValue, 0.75f) << "not the parameter's 1.0";

    // While the host processes, an editor edit within the limit goes
    // through, one above it is replaced.
    Controller().mProcessEntry.SetProcessingActive(true);
    Controller().SetParamValue(ParamOrigin::kFirstEditor, voices, ParamValue(0.5f));
    ASSERT_FALSE(Pushed(voices).empty());
    EXPECT_FLOAT_EQ(Pushed(voices).back(), 0.5f);
    Controller().SetParamValue(ParamOrigin::kFirstEditor, voices, ParamValue(1.0f));
    const std::vector<float> pushed = Pushed(voices);
    EXPECT_FLOAT_EQ(pushed.back(), 0.75f);
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), 1.0f), 0);
    EXPECT_FLOAT_EQ(Controller().Value(voices), 1.0f) << "the parameter keeps the request";
    Controller().mProcessEntry.SetProcessingActive(false);

    // Both parts playing: the limiter takes its multi limits.
    Controller().SetSlotInstrument(2, kPartA);
    Controller().ExchangeLoadedSlots(2, false);
    Controller().RebindSlotEngines(0, {});
    EXPECT_EQ(Live(1).mPolyLimiter->GetMaxVoices(), 2);
    EXPECT_FLOAT_EQ((*Controller().GetSlotPolyLimiterValues(1))[0]->second, 0.25f) << "2 allowed: Legato";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
