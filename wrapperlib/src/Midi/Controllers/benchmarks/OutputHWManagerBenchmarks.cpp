/*
 * Times showing a macro's changing value on the hardware display, from the bridge's call down to
 * the bytes it hands back. The owner serves as the bridge's whole environment: it supplies the
 * descriptors and the mapping from macro to parameter, and adds up the size of the data written.
 * Since the timers are manual, the loop calls the refresh and repeat callbacks itself after each
 * value, so their work is part of the measured time.
 */
#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <benchmark/benchmark.h>

#include <map>

namespace Corvane::WrapperLib
{
namespace
{

constexpr std::uint32_t kMacro = 1'000'001;
constexpr std::uint32_t kCutoff = 1'000'002;

/** A macro knob mapped onto one continuous parameter with a unit. */
class BenchOwner : public IOutputHWOwner
{
public:
    BenchOwner()
    {
        mMacro.mName = "Macro 1";
        mCutoff.mName = "Cutoff";
        mCutoff.mUnit = "Hz";
        mCutoff.mMapping.SetRange(20.0f, 20000.0f);
        mCutoff.mMapping.SetPrecisions(1, 1);
    }
    bool FindReservedDataParam(const std::string&, std::uint32_t& id, std::size_t& dataSize) override
    {
        id = 7;
        dataSize = 1024;
        return true;
    }
    void WriteDataParam(std::uint32_t, const std::vector<std::uint8_t>& bytes) override { mBytes += bytes.size(); }
    JuceCorvaneLib::IPresetManager* GetPresetManager() override { return nullptr; }
    void LikeHighlightedPreset() override {}
    bool HasPresetBrowser() const override { return false; }
    const ParamDescriptor* FindDescriptor(std::uint32_t id) const override
    {
        // Ids other than the two constants get null, so nothing else has a descriptor here.
        return id == kMacro ? &mMacro : (id == kCutoff ? &mCutoff : nullptr);
    }
    bool IsMappingSource(std::uint32_t id) const override { return id == kMacro; }
    std::string GetMappingDisplayName(std::uint32_t) const override { return "Macro 1"; }
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t) const override { return kCutoff; }
    std::string GetCurrentControllerName() const override { return "Tastera mk3"; }

    ParamDescriptor mMacro;
    ParamDescriptor mCutoff;
    std::size_t mBytes = 0;
};

// One knob move, with the display flushed each time (the worst case: the
// 33 ms window closes on every call).
void BM_ShowParameterValue(benchmark::State& state)
{
    CLog::GetInstance().SetCategoryLevel("controllers", CLog::kError);
    BenchOwner owner;
    OutputHWEnvironment environment;
    environment.mManualTimers = true;
    OutputHWManager bridge(owner, environment);
    float x = 0.0f;
    for (auto _ : state)
    {
        bridge.ShowParameterValue(kMacro, x, 21, false, true);
        bridge.timerCallback(OutputHWManager::kRefreshTimer);
        bridge.timerCallback(OutputHWManager::kRepeatTimer);
        // Climbs by 0.001 and drops back to 0 once 1 is reached, so successive calls never pass
        // the same value.
        x = x >= 1.0f ? 0.0f : x + 0.001f;
    }
    // Using the total after the loop keeps the byte counting from being optimised away.
    benchmark::DoNotOptimize(owner.mBytes);
}
BENCHMARK(BM_ShowParameterValue);

} // namespace
} // namespace Corvane::WrapperLib
