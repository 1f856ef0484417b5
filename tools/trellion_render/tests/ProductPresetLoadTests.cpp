// Presets loaded while the product's editor is open, through the built
// bundle in JUCE's VST3 hosting: the top bar's arrow and the host's "Next
// Preset" from the message thread and from another thread step through the
// factory presets, the editor follows on its own thread only, and a load or
// a restore under the open editor logs no error.

#include "tools/trellion_render/tests/HostedEditController.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"


#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kSettleMs = 15000;
/** Longer than the host's hold of a value before it sends it on. */
constexpr int kHostSendMs = 60;
/** What the GUI library logs when it is called off the message thread. */
constexpr const char* kBreach = "GUI called off the message thread";

/** The factory presets' names (their files' names). */
std::vector<std::string> FactoryNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials"))
        names.push_back(entry.path().filename().string());
    return names;
}

class ProductPresetLoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor";
        mNames = FactoryNames();
        ASSERT_EQ(mNames.size(), 13u);
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    /** The preset the instance holds: the first text of its saved state's
        record (its name; tags and subtypes come later, and may repeat
        another preset's name). Empty when it is none of the factory ones. */
    std::string CurrentPreset() const
    {
        juce::MemoryBlock state;
        mSession->Plugin().getStateInformation(state);
        // The host keeps the instrument's state as base64 in an XML of its own.
        const std::unique_ptr<juce::XmlElement> xml =
            juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
        const juce::XmlElement* component = xml != nullptr ? xml->getChildByName("IComponent") : nullptr;
        juce::MemoryBlock archive;
        if (component == nullptr || !archive.fromBase64Encoding(component->getAllSubText()))
            return {};
        const std::string bytes(static_cast<const char*>(archive.getData()), archive.getSize());
        std::string found;
        std::size_t first = std::string::npos;
        for (const std::string& name : mNames)
        {
            const std::size_t at = bytes.find(" " + std::to_string(name.size()) + " " + name + " ");
            if (at < first)
            {
                first = at;
                found = name;
            }
        }
        return found;
    }

    /** A press of the host's "Next Preset", as a controller's button gives
        it: down, then up once the host has passed the press on (it sends a
        parameter's latest value when its timer comes). */
    static void PressNext(juce::AudioProcessorParameter& next)
    {
        next.setValueNotifyingHost(1.0f);
        Pump(kHostSendMs);
        next.setValueNotifyingHost(0.0f);
    }
    /** The same from a thread of the host's other than its message thread,
        straight to the instrument as such a host sends it. */
    static void PressNextFromAnotherThread(const HostedEditController& controller,
                                           const juce::AudioProcessorParameter& next)
    {
        const Steinberg::Vst::ParamID id = HostedEditController::IdOf(next);
        controller->setParamNormalized(id, 1.0);
        controller->setParamNormalized(id, 0.0);
    }

    /** The browser's order of the presets, stepping once from the current one
        and waiting for each load. */
    std::vector<std::string> LearnOrder(juce::AudioProcessorParameter& next)
    {
        std::vector<std::string> order{CurrentPreset()};
        for (std::size_t step = 1; step < mNames.size(); ++step)
        {
            PressNext(next);
            const std::string previous = order.back();
            EXPECT_TRUE(PumpUntil([&] { return !CurrentPreset().empty() && CurrentPreset() != previous; }, kSettleMs))
                << "step " << step << " from " << previous;
            order.push_back(CurrentPreset());
        }
        PressNext(next);
        EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == order.front(); }, kSettleMs)) << "the list wraps";
        return order;
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    std::vector<std::string> mNames;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductPresetLoad::sLayout;

TEST_F(ProductPresetLoad, BrowsingWithTheEditorOpenEndsOnTheLastPresetAskedForAndTouchesTheGuiOnItsThreadOnly)
{
    ASSERT_TRUE(mSession->OpenEditor());
    juce::AudioProcessorParameter* next = mSession->Param("Next Preset");
    ASSERT_NE(next, nullptr);
    const ProbedWidget* arrow = sLayout->Find("Toolbar_Preset_Next");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    const std::vector<std::string> order = LearnOrder(*next);
    ASSERT_EQ(order.size(), mNames.size());
    const auto neighbour = [&](std::size_t steps) { return order[steps % order.size()]; };

    // The user: the top bar's arrow, 30 clicks 300 ms apart.
    for (int click = 0; click < 30; ++click)
    {
        mSession->Click(mSession->ScreenCentre(*arrow));
        Pump(50);
    }
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == neighbour(30); }, kSettleMs)) << CurrentPreset();

    // The host on its message thread, 100 to 200 ms apart.
    for (int press = 0; press < 50; ++press)
    {
        PressNext(*next);
        Pump(40 + (press % 5) * 25);
    }
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == neighbour(80); }, kSettleMs)) << CurrentPreset();

    // The host from another thread, while this one runs the host's loop.
    const HostedEditController controller(mSession->Plugin());
    ASSERT_TRUE(controller.IsReady());
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int press = 0; press < 50; ++press)
        {
            PressNextFromAnotherThread(controller, *next);
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + (press % 5) * 25));
        }
        done.store(true);
    });
    PumpUntil([&] { return done.load(); }, 60000);
    host.join();
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == neighbour(130); }, kSettleMs)) << CurrentPreset();

    mSession->CloseEditor();
    Pump(200);
    const std::vector<std::string> breaches = PluginLogLinesWith(kBreach);
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " GUI calls off the message thread:\n" << FirstLinesJoined(breaches);
}

TEST_F(ProductPresetLoad, ALoadAndARestoreUnderTheOpenEditorLogNoError)
{
    ASSERT_TRUE(mSession->OpenEditor());
    ASSERT_TRUE(PumpUntil([&] { return !CurrentPreset().empty(); }, kSettleMs)) << "the default preset";
    const std::size_t before = PluginLogLines().size();

    const fs::path bank = fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials";
    ASSERT_TRUE(mSession->LoadPresetFile((bank / "Delay Pluck").string()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentPreset() == "Delay Pluck"; }, kSettleMs)) << CurrentPreset();
    juce::MemoryBlock state;
    mSession->Plugin().getStateInformation(state);
    ASSERT_TRUE(mSession->LoadPresetFile((bank / "Warm Bass").string()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentPreset() == "Warm Bass"; }, kSettleMs)) << CurrentPreset();
    mSession->Plugin().setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_TRUE(PumpUntil([&] { return CurrentPreset() == "Delay Pluck"; }, kSettleMs)) << CurrentPreset();
    Pump(300);

    const std::vector<std::string> errors = PluginLogLinesWith("| error |", before);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines:\n" << FirstLinesJoined(errors);
}

} // namespace
} // namespace Corvane::Tools::Test
