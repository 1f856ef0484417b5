// The audio thread propagates over the published mappings while the message
// thread edits mappings, rebuilds a slot and loads a preset.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <atomic>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

TEST_F(LiveMappingTest, PropagationOnTheAudioThreadRunsBesideMappingChanges)
{
    ASSERT_TRUE(Manager().InitializeSlot(1, kMacroInstrument, kMacroInstrument));
    Manager().SwapSlot(1);
    Map("__Macro1", "Cutoff", 0);
    Map("__Macro2", "Drive", 0);
    Manager().PublishSnapshot();

    ParameterMirrors mirrors;
    FillMirrors(mirrors, *mController, 2);
    const std::uint32_t macro1 = Id("__Macro1");
    const std::uint32_t macro2 = Id("__Macro2");
    const std::uint32_t cutoff = Id("Cutoff");
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    IAudioMappingManager& audio = Manager();
    std::thread audioThread([&] {
        MappedChangeList sources;
        MappedChangeList changes;
        sources.reserve(256);
        changes.reserve(256);
        MappingScratchMap a;
        MappingScratchMap b;
        float value = 0.0f;
        while (!stop.load(std::memory_order_acquire))
        {
            audio.TakeMappingsChanged();
            for (const std::uint32_t source : {macro1, macro2})
            {
                sources.clear();
                changes.clear();
                audio.CopySourceList(sources);
                audio.ComputeMappedChanges(source, value, mirrors, changes, sources, a, b);
            }
            MappingCollection collection;
            audio.CollectMappingsForSource(cutoff, collection);
            audio.SumMappingContributions(collection, cutoff);
            audio.GetMappedParam(macro1, 0);
            value = value >= 1.0f ? 0.0f : value + 0.01f;
            blocks.fetch_add(1, std::memory_order_release);
            started.store(true, std::memory_order_release);
        }
    });
    while (!started.load(std::memory_order_acquire))
        std::this_thread::yield();

    JuceCorvaneLib::PresetData preset;
    preset.id.instrumentType = kMacroInstrument;
    mController->Presets().SetCurrentPreset(preset);
    Manager().SetReady(true);
    for (int round = 0; round < 40; ++round)
    {
        Map("__Macro1", round % 2 == 0 ? "Resonance" : "Cutoff", 1);
        Edit("__Macro1", static_cast<float>(round % 10) / 10.0f);
        ASSERT_TRUE(Manager().InitializeSlot(1, kMacroInstrument, kMacroInstrument));
        Manager().SwapSlot(1);
        // A preset load: the slot-0 reset, then the reload of the page.
        Manager().ResetForPresetLoad();
        Manager().ReloadMappings(0, {});
    }
    // A preset without macro data left the macros to their (absent)
    // defaults; the audio thread sees a last mapping before it stops.
    Map("__Macro1", "Cutoff", 1);
    Manager().PublishSnapshot();
    const long seen = blocks.load(std::memory_order_acquire);
    while (blocks.load(std::memory_order_acquire) < seen + 2)
        std::this_thread::yield();
    stop.store(true, std::memory_order_release);
    audioThread.join();
    EXPECT_EQ(audio.GetMappedParam(macro1, 1), Id("Cutoff"));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
