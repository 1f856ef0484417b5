// Stepping through the factory library with the host's "Next Preset"
// parameter, as a controller's browse button does: from the preset the
// instrument starts on, and in bursts faster than the loads.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** Counts the preset manager's notices of a new current preset. */
class PresetChanges : public JuceCorvaneLib::IPresetManager::IListener
{
public:
    void OnCurrentPresetChanged() override { ++mChanges; }
    int mChanges = 0;
};

class PresetSteps : public ::testing::Test
{
protected:
    PresetSteps() : mRig(false) {}

    void SetUp() override
    {
        ASSERT_TRUE(mRig.Start());
        mPresets = dynamic_cast<PresetManager*>(mRig.Controller().GetPresetManager());
        ASSERT_NE(mPresets, nullptr);
        mBrowser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(mPresets->FindPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return mBrowser->IsPopulationTaskFinished(); }));
        // The poll timer takes the finished indexing; the host's first step
        // fills the list, as here.
        ASSERT_TRUE(PumpUntil([&] { return !mBrowser->HasPopulationTask(); }));
        mBrowser->CheckDatabasePopulated();
        ASSERT_FALSE(Names().empty());
        const auto index = std::find(kReservedVstParamNames.begin(), kReservedVstParamNames.end(), "Next Preset");
        const auto next = mRig.Controller().GetReservedVstParamId(
            static_cast<std::size_t>(index - kReservedVstParamNames.begin()), 0);
        ASSERT_TRUE(next);
        mNext = *next;
    }

    template <typename Predicate>
    bool PumpUntil(Predicate predicate)
    {
        return ProductInstrumentRig::PumpUntil(predicate, *mBrowser);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (const JuceCorvaneLib::PresetBrowserModel* model = mBrowser->GetModel())
            for (const auto& entry : model->results)
                names.push_back(entry.id.name);
        return names;
    }
    std::string Current() const { return mPresets->GetCurrentPresetId().name; }
    bool Idle() const
    {
        return mPresets->GetAsyncLoader().GetQueuedCount() == 0 && !mPresets->GetLoader().IsLoading() &&
               !mPresets->IsFinishingApplication();
    }
    /** Presses and releases the button, the given number of times in a row. */
    void Press(int times)
    {
        for (int i = 0; i < times; ++i)
        {
            mRig.Controller().setParamNormalized(mNext, 1.0);
            mRig.Controller().setParamNormalized(mNext, 0.0);
        }
    }
    /** The preset that many steps after the named one in the result list. */
    std::string StepsAfter(const std::string& name, int steps) const
    {
        const std::vector<std::string> names = Names();
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        const auto count = static_cast<std::ptrdiff_t>(names.size());
        return names[static_cast<std::size_t>(((at - names.begin()) + steps) % count)];
    }

    ProductInstrumentRig mRig;
    PresetManager* mPresets = nullptr;
    JuceCorvaneLib::PresetBrowserController* mBrowser = nullptr;
    std::uint32_t mNext = 0;
};

TEST_F(PresetSteps, OnePressFromTheDefaultPresetLoadsTheOneAfterIt)
{
    ASSERT_EQ(Current(), "Init");
    ASSERT_EQ(Names().size(), 13u);
    Press(1);
    EXPECT_TRUE(PumpUntil([&] { return Idle() && Current() != "Init"; }));
    EXPECT_EQ(Current(), StepsAfter("Init", 1));
    EXPECT_EQ(Current(), "Noise Hit");
}

TEST_F(PresetSteps, QuickBurstsEndOnThePresetOfTheLastPress)
{
    // Thirteen presses come back round to where they started; each burst
    // is pressed before any of its loads is finished.
    const std::string start = Current();
    PresetChanges changes;
    mPresets->AddListener(&changes);
    Press(13);
    EXPECT_TRUE(PumpUntil([&] { return Idle() && changes.mChanges > 0; })) << "the burst loaded its last preset";
    EXPECT_EQ(Current(), StepsAfter(start, 13));
    mPresets->RemoveListener(&changes);

    Press(12);
    EXPECT_TRUE(PumpUntil([&] { return Idle() && Current() == StepsAfter(start, 25); }));
    Press(3);
    EXPECT_TRUE(PumpUntil([&] { return Idle() && Current() == StepsAfter(start, 28); }));
    EXPECT_EQ(Current(), StepsAfter(start, 28));
}

TEST_F(PresetSteps, TheConsolesNextAndPrevStepTheSameList)
{
    ::setenv("XDG_RUNTIME_DIR", (mRig.Folder() / "run").c_str(), 1);
    std::filesystem::create_directories(mRig.Folder() / "run");
    RemoteController console(&mRig.Controller(), "console.steps");
    EXPECT_EQ(console.ParseCommandLine("next"), "Loaded preset: Noise Hit");
    EXPECT_EQ(console.ParseCommandLine("prev"), "Loaded preset: Init");
    EXPECT_EQ(console.ParseCommandLine("prev"), "Loaded preset: " + StepsAfter("Init", 12));
    EXPECT_TRUE(PumpUntil([&] { return Idle() && Current() == StepsAfter("Init", 12); }));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
