// The engine cache element: the total, the per-processor limits, the
// transition kind and the wait flag, and its errors.

#include "wrapperlib/src/actions/tests/EngineActionsTestSupport.h"

#include "wrapperlib/src/actions/EngineCache.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

// Loads engine_cache elements as the actions of slot 1 and compares the settings held by the
// slot's cache, or the error text of the load, with expected values. SetUp fills the processor
// registry that instrument names are looked up in, so it has to run before a body is read. Read
// drops the previous cache, loads the body and returns the settings, leaving the load's message in
// mError. LimitsOf then turns the instrument entries into a plain map that a table row can be
// compared with.
class EngineCacheTest : public EngineActionsTest
{
protected:
    void SetUp() override
    {
        EngineActionsTest::SetUp();
        auto& processors = CSingleton<ProcessorDescriptors>::GetInstance();
        // The registry is a singleton shared by the whole test program, so it is emptied first.
        // The limits below expect Main under id 0 and Other under id 1, the order in which they
        // are added here.
        processors.GetEntries().clear();
        processors.AddProcessorDescriptor("Main", "engines/main.so", true);
        processors.AddProcessorDescriptor("Other", "engines/other.so", false);
    }
    void TearDown() override
    {
        CSingleton<ProcessorDescriptors>::GetInstance().GetEntries().clear();
        EngineActionsTest::TearDown();
    }

    /** The settings of the slot 1 record after loading the body; none when
        the load failed (its message in mError). */
    std::optional<EngineCacheSettings> Read(const std::string& body)
    {
        // Without this reset, a body that builds no cache would return the settings of the case
        // before it.
        mController.Live(1).mEngineCache.reset();
        mError = LoadPart(body);
        if (!mError.empty() || mController.Live(1).mEngineCache == nullptr)
            return std::nullopt;
        return mController.Live(1).mEngineCache->GetSettings();
    }
    std::string mError;
};

using Limits = std::map<std::int32_t, std::pair<std::uint32_t, std::uint32_t>>;

Limits LimitsOf(const EngineCacheSettings& settings)
{
    Limits limits;
    for (const auto& [id, entry] : settings.mInstruments)
        limits[id] = {entry.mPreloadCount, entry.mMaxCount};
    return limits;
}

TEST_F(EngineCacheTest, TheElementGivesTheSettings)
{
    struct Case
    {
        std::string mBody;
        std::uint32_t mTotal;
        Limits mLimits;
        std::uint32_t mKind;
        bool mWait;
    };
    // Row two: "2 + 1" is evaluated to 3, the unknown x is skipped, and both Other entries merge
    // into {2, 5}. Left out, the limits are 0 and 4. The kind counts just with smooth_transition
    // on, so "fade" passes in row three, while smooth_transition alone gives 3.
    const Case cases[] = {
        {R"(<engine_cache max_count="3"><instrument name="Other"/></engine_cache>)", 3, {{1, {0, 4}}}, 0, false},
        {R"(<engine_cache max_count="2 + 1"><instrument name="Other" min_count="2"/><x/>
            <instrument name="Main" max_count="1"/><instrument name="Other" max_count="5"/></engine_cache>)",
         3, {{0, {0, 1}}, {1, {2, 5}}}, 0, false},
        {R"(<engine_cache max_count="0" transition_kind="fade" wait_for_async_load="true"/>)", 0, {}, 0, true},
        {R"(<engine_cache max_count="1" smooth_transition="1"/>)", 1, {}, 3, false},
        {R"(<engine_cache max_count="1" smooth_transition="true" transition_kind="play_both"/>)", 1, {}, 2, false},
        {R"(<engine_cache max_count="1" smooth_transition="1" transition_kind="switch_at_first_note"/>)", 1, {}, 1,
         false},
        {R"(<engine_cache max_count="1" smooth_transition="false" transition_kind="play_both"/>)", 1, {}, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        const auto settings = Read(c.mBody);
        ASSERT_TRUE(settings) << mError;
        EXPECT_EQ(settings->mMaxCount, c.mTotal);
        EXPECT_EQ(LimitsOf(*settings), c.mLimits);
        EXPECT_EQ(settings->mTransitionKind, c.mKind);
        EXPECT_EQ(settings->mWaitForAsyncLoad, c.mWait);
    }

    const auto later = Read(R"(<engine_cache max_count="1"/><engine_cache max_count="7"/>)");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->mMaxCount, 7u) << "a later element replaces the earlier one";
}

TEST_F(EngineCacheTest, Errors)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"(<engine_cache/>)", "engine_cache: Attribute (max_count) required not defined"},
        {R"(<engine_cache max_count="1"><instrument/></engine_cache>)", "Attribute (name) required not defined"},
        {R"(<engine_cache max_count="1" smooth_transition="true" transition_kind="fade"/>)",
         "EngineCache: unknown preset transition kind: \"fade\""},
        {R"(<engine_cache max_count="1"><instrument name="X"/></engine_cache>)",
         "Instrument name 'X' not linked to an audio processor."},
    };
    for (const auto& [body, message] : cases)
    {
        SCOPED_TRACE(body);
        // Clearing for each case leaves the log of the last one after the loop, so the case naming
        // X has to stay last for the final check.
        mLog.Clear();
        EXPECT_EQ(Read(body), std::nullopt);
        EXPECT_EQ(mError, message);
    }
    EXPECT_TRUE(mLog.Contains("| description | error | ProcessorDescriptors: processor not found: X"))
        << "logged by the lookup before the refusal";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
