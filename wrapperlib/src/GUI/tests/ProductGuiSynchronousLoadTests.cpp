// The product's editor built in this process while a host plays a note in
// real time: every load its user or its tools ask for on the message thread
// (the toolbar's "New Preset", a tutorial step, an import, the remote
// console, a keyboard's part) fades the note out as the host's preset change does, never pauses
// the message thread, and a host's getState from its own thread meanwhile
// waits for nothing and saves the parameters a state keeps; what each asker
// does after the load happens once the preset is in force.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "ipc/LocalSocketClient.h"
#include "ipc/tests/IpcTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Vst3TestQueues.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;
using JuceCorvaneLib::PresetData;

constexpr const char* kLoadConsoleName = "product-synchronous-load-test";
constexpr const char* kStepTutorial = "Preset Step";
/** The value the tutorial's step gives the cutoff after its preset. */
constexpr float kStepCutoff = 0.25f;
constexpr std::int32_t kHostBlock = 64;
constexpr double kHostRate = 48000.0;
/** The mixer's fast fade: 5 ms from full gain to silence. */
constexpr float kFadeStep = 200.0f / static_cast<float>(kHostRate);

/** The host's audio thread: blocks of 64 samples in real time, a note
    started on request, the left channel kept. */
class PlayingHost
{
public:
    explicit PlayingHost(BaseController& controller) : mController(controller)
    {
        mSamples.assign(static_cast<std::size_t>(kHostRate) * 600u, 0.0f);
        mBlock.SetUp(kHostBlock, mEvents, mChanges);
        mThread = std::thread([this] { Run(); });
    }
    ~PlayingHost()
    {
        mStop = true;
        mThread.join();
    }
    PlayingHost(const PlayingHost&) = delete;
    PlayingHost& operator=(const PlayingHost&) = delete;

    /** The next block starts the note again. */
    void StrikeNote() { mStrike = true; }
    /** Samples rendered so far. */
    std::size_t Mark() const { return mCount.load(); }
    std::vector<float> Samples(std::size_t from, std::size_t to) const
    {
        return std::vector<float>(mSamples.begin() + static_cast<long>(from), mSamples.begin() + static_cast<long>(to));
    }
    /** The highest level of the last blocks. */
    float RecentPeak(std::size_t samples) const
    {
        const std::size_t end = Mark();
        const std::size_t from = end > samples ? end - samples : 0;
        float peak = 0.0f;
        for (std::size_t i = from; i < end; ++i)
            peak = std::max(peak, std::abs(mSamples[i]));
        return peak;
    }

private:
    void Run()
    {
        const auto period = std::chrono::microseconds(kHostBlock * 1000000 / static_cast<int>(kHostRate));
        auto due = std::chrono::steady_clock::now();
        while (!mStop.load())
        {
            if (mStrike.exchange(false))
            {
                mEvents.Note(false, 72, 0.0f);
                mEvents.Note(true, 72, 0.8f, 1);
            }
            mController.process(mBlock.Data());
            mEvents.Clear();
            const std::size_t at = mCount.load();
            if (at + kHostBlock <= mSamples.size())
            {
                std::copy(mBlock.Left().begin(), mBlock.Left().end(), mSamples.begin() + static_cast<long>(at));
                mCount.store(at + kHostBlock);
            }
            due += period;
            std::this_thread::sleep_until(due);
        }
    }

    BaseController& mController;
    Corvane::Test::TestEventList mEvents;
    Corvane::Test::TestParameterChanges mChanges;
    Corvane::Test::TestStereoBlock mBlock;
    std::vector<float> mSamples;
    std::atomic<std::size_t> mCount{0};
    std::atomic<bool> mStrike{false};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

/** The pauses of every wait the plug-in makes for another thread (the
    slots' fades, the engine swaps, the slot locks, the loader's worker),
    counted for the threads watched. */
class PauseCounter
{
public:
    void Watch(std::thread::id messageThread, std::thread::id stateThread)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessageThread = messageThread;
        mStateThread = stateThread;
        mMessagePauses = 0;
        mStatePauses = 0;
        mOtherPauses = 0;
    }
    void Pause()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::thread::id self = std::this_thread::get_id();
        if (self == mMessageThread)
            ++mMessagePauses;
        else if (self == mStateThread)
            ++mStatePauses;
        else
            ++mOtherPauses;
    }
    int MessagePauses() const { return Read(mMessagePauses); }
    int StatePauses() const { return Read(mStatePauses); }
    int OtherPauses() const { return Read(mOtherPauses); }

private:
    int Read(const int& count) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return count;
    }
    mutable std::mutex mMutex;
    std::thread::id mMessageThread;
    std::thread::id mStateThread;
    int mMessagePauses = 0;
    int mStatePauses = 0;
    int mOtherPauses = 0;
};

/** A parameter the host state keeps and presets do not. */
constexpr const char* kStateOnlyParam = "MIDI Channel";

/** A host's thread of its own that saves the state again and again, and
    counts the states that lack the parameters only a state keeps. */
class StateSaver
{
public:
    explicit StateSaver(BaseController& controller)
        : mThread([this, &controller] {
              while (!mStop.load())
              {
                  auto stream = Steinberg::owned(new Steinberg::MemoryStream);
                  if (controller.getState(stream) != Steinberg::kResultOk)
                      ++mFailures;
                  else if (!HoldsTheStatesOwnValues(*stream))
                      ++mPartial;
                  ++mSaves;
                  std::this_thread::yield();
              }
          })
    {
    }
    ~StateSaver() { Stop(); }
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;
    std::thread::id Id() const { return mThread.get_id(); }
    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }
    int Saves() const { return mSaves.load(); }
    int Failures() const { return mFailures.load(); }
    int Partial() const { return mPartial.load(); }

private:
    static bool HoldsTheStatesOwnValues(Steinberg::MemoryStream& stream)
    {
        PresetData saved;
        JuceCorvaneLib::PresetArchive::Read(std::string(stream.getData(), static_cast<std::size_t>(stream.getSize())),
                                            saved);
        return saved.floatValues.count(kStateOnlyParam) != 0;
    }

    std::atomic<bool> mStop{false};
    std::atomic<int> mSaves{0};
    std::atomic<int> mFailures{0};
    std::atomic<int> mPartial{0};
    std::thread mThread;
};

/** How the note left: where the output's steps part from the note's own
    and from the fade's, and how it fell silent; empty when as a fade does. */
std::string FadeFault(const std::vector<float>& before, const std::vector<float>& during)
{
    float peak = 0.0f;
    float ownStep = 0.0f;
    for (std::size_t i = 1; i < before.size(); ++i)
    {
        peak = std::max(peak, std::abs(before[i]));
        ownStep = std::max(ownStep, std::abs(before[i] - before[i - 1]));
    }
    if (peak < 0.01f)
        return "the note did not sound before the load";
    // Within the fade a step is the note's own plus the gain's fall.
    const float allowed = ownStep * 1.25f + kFadeStep * peak + 1e-4f;
    for (std::size_t i = 1; i < during.size(); ++i)
        if (std::abs(during[i] - during[i - 1]) > allowed)
            return "a step of " + std::to_string(during[i] - during[i - 1]) + " at sample " + std::to_string(i) +
                   " where the fade allows " + std::to_string(allowed);
    // Falling silent, the two blocks before the silence are already low.
    std::size_t silent = during.size();
    for (std::size_t b = 0; b + kHostBlock <= during.size(); b += kHostBlock)
        if (std::all_of(during.begin() + static_cast<long>(b), during.begin() + static_cast<long>(b + kHostBlock),
                        [](float s) { return s == 0.0f; }))
        {
            silent = b;
            break;
        }
    if (silent == during.size())
        return "the note never fell silent";
    const auto blockPeak = [&](std::size_t block) {
        float p = 0.0f;
        for (std::size_t i = block; i < block + kHostBlock; ++i)
            p = std::max(p, std::abs(during[i]));
        return p;
    };
    if (silent >= 2 * kHostBlock && (blockPeak(silent - kHostBlock) > 0.5f * peak || blockPeak(silent - 2 * kHostBlock) > 0.9f * peak))
        return "the note fell silent at once: " + std::to_string(blockPeak(silent - 2 * kHostBlock)) + ", " +
               std::to_string(blockPeak(silent - kHostBlock)) + " of " + std::to_string(peak) + " before the silence";
    return {};
}

JuceCorvaneLib::BrowserToolbarPreset* FindToolbar(juce::Component& parent)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* toolbar = dynamic_cast<JuceCorvaneLib::BrowserToolbarPreset*>(child))
            return toolbar;
        if (auto* found = FindToolbar(*child))
            return found;
    }
    return nullptr;
}

/** Runs the menu entry of that text as a click on it does. */
bool ChooseEntry(const juce::PopupMenu& menu, const std::string& text)
{
    for (juce::PopupMenu::MenuItemIterator entry(menu); entry.next();)
        if (entry.getItem().text == juce::String(text) && entry.getItem().action)
        {
            entry.getItem().action();
            return true;
        }
    return false;
}

class ProductSynchronousLoads : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The console's socket in a folder of its own; the rig sets its own home.
        sSockets = std::make_unique<IPC::Test::SocketFolders>();
        sLibrary = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        sRig = std::make_unique<ProductGuiRig>(TRELLION_PLUGIN_BUNDLE);
        PlaceTutorial(*sRig);
        sOpen = sRig->Open();
        if (!sOpen)
            return;
        BaseController& controller = sRig->Controller();
        sRig->SetWaitPauseHook([] { sPauses.Pause(); });
        auto& presets = static_cast<PresetManager&>(*controller.GetPresetManager());
        presets.SetWaitPause([] {
            sPauses.Pause();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        sConsole = std::make_unique<RemoteController>(&controller, kLoadConsoleName);
        sRig->Root()->addToDesktop(0);
        sRig->Root()->setVisible(true);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kHostBlock, kHostRate};
        sOpen = controller.setupProcessing(setup) == Steinberg::kResultOk;
        controller.setActive(true);
        controller.setProcessing(true);
        sHost = std::make_unique<PlayingHost>(controller);
    }
    static void TearDownTestSuite()
    {
        sHost.reset();
        if (sRig != nullptr && sOpen)
        {
            sRig->Controller().setProcessing(false);
            sRig->Controller().setActive(false);
        }
        sConsole.reset();
        if (sRig != nullptr && sRig->Root() != nullptr)
            sRig->Root()->removeFromDesktop();
        sRig.reset();
        sLibrary.reset();
        sSockets.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(sOpen) << "the product's editor was built and plays";
        ASSERT_TRUE(PumpUntil([] { return !Presets().GetCurrentPresetId().name.empty() && !Presets().IsLoadUnderWay(); }));
    }

    static fs::path Bank() { return sRig->ProductFolder() / "preset/Trellion 3/Factory/Essentials"; }

    /** A tutorial whose one step loads "Pluck", then sets the cutoff. */
    static void PlaceTutorial(const ProductGuiRig& rig)
    {
        const fs::path guiXml = rig.ProductFolder() / "gui_xml";
        for (const fs::path& linked : {guiXml, guiXml / "tutorials"})
        {
            if (!fs::is_symlink(linked))
                continue;
            const fs::path target = fs::read_symlink(linked);
            fs::remove(linked);
            fs::create_directories(linked);
            for (const auto& entry : fs::directory_iterator(target))
                fs::create_symlink(entry.path(), linked / entry.path().filename());
        }
        std::ofstream(guiXml / "tutorials" / (std::string(kStepTutorial) + ".xml"))
            << "<rootnode><category title=\"Getting Started\"/>"
               "<set><multiple_params param=\"Filter1_Cutoff\" title=\"SetTo:"
            << kStepCutoff << "\"/></set><screen cond=\"next\" title=\"" << kStepTutorial << "\" preset=\""
            << (Bank() / "Pluck").string() << "\"><body style=\"body\" text=\"A preset.\"/></screen></rootnode>\n";
    }

    static JuceCorvaneLib::IPresetManager& Presets() { return *sRig->Controller().GetPresetManager(); }
    static JuceCorvaneLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceCorvaneLib::PresetBrowserController&>(*Presets().FindPresetBrowserController());
    }
    static std::string Current() { return Presets().GetCurrentPresetId().name; }
    /** Runs the loop until the condition holds, 30 s at most (a bound for a
        loaded machine, not a timing check). */
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    /** A load as the host's preset list asks it, waited for. */
    static bool LoadAsTheHostDoes(const std::string& name)
    {
        Browser().LoadPresetFromPath(true, 0, (Bank() / name).string(), 3, false);
        return PumpUntil([&] { return Current() == name && !Presets().IsLoadUnderWay(); });
    }

    /** One asker of a load on the message thread: what it does, the preset
        it loads and what must hold once it is loaded (empty when it does). */
    struct Asker
    {
        std::string name;
        std::string loads;
        std::function<void()> ask;
        std::function<std::string()> followUp;
        /** The load replaces the part the note plays in. */
        bool replacesTheNote = true;
    };

    /** From the default preset with a note sounding, the asker's load while
        a host saves the state from its own thread: what went wrong, a line
        each. */
    static std::vector<std::string> PlayThrough(const Asker& asker)
    {
        std::vector<std::string> faults;
        if (!LoadAsTheHostDoes("Init"))
            return {"the default preset did not load"};
        sHost->StrikeNote();
        if (!PumpUntil([] { return sHost->RecentPeak(4 * kHostBlock) > 0.02f; }))
            return {"the note does not sound"};
        // The note's own steps, over blocks the audio thread rendered after it settled.
        const std::size_t sounding = sHost->Mark();
        if (!PumpUntil([&] { return sHost->Mark() >= sounding + 40 * kHostBlock; }))
            return {"the audio stopped"};
        const std::size_t before = sHost->Mark() - 20 * kHostBlock;
        StateSaver saver(sRig->Controller());
        sPauses.Watch(std::this_thread::get_id(), saver.Id());
        const std::size_t from = sHost->Mark();
        asker.ask();
        if (!PumpUntil([&] { return Current() == asker.loads && !Presets().IsLoadUnderWay(); }))
            faults.push_back("loaded " + Current() + " instead of " + asker.loads);
        // The fade in after the load, rendered.
        const std::size_t loaded = sHost->Mark();
        if (!PumpUntil([&] { return sHost->Mark() >= loaded + 40 * kHostBlock; }))
            faults.push_back("the audio stopped after the load");
        const std::size_t to = sHost->Mark();
        saver.Stop();
        if (sPauses.MessagePauses() != 0)
            faults.push_back(std::to_string(sPauses.MessagePauses()) + " pauses of the message thread");
        if (sPauses.StatePauses() != 0)
            faults.push_back(std::to_string(sPauses.StatePauses()) + " pauses of the state's thread");
        if (asker.replacesTheNote && sPauses.OtherPauses() == 0)
            faults.push_back("the loader's worker never waited for the audio thread");
        if (saver.Saves() == 0 || saver.Failures() != 0)
            faults.push_back(std::to_string(saver.Failures()) + " of " + std::to_string(saver.Saves()) +
                             " states not saved");
        if (saver.Partial() != 0)
            faults.push_back(std::to_string(saver.Partial()) + " of " + std::to_string(saver.Saves()) +
                             " states without the values only a state keeps");
        if (asker.replacesTheNote)
            if (const std::string fade = FadeFault(sHost->Samples(before, from), sHost->Samples(from, to));
                !fade.empty())
                faults.push_back(fade);
        if (asker.followUp)
            if (const std::string after = asker.followUp(); !after.empty())
                faults.push_back(after);
        return faults;
    }

    static std::vector<Asker> Askers();

    static inline std::unique_ptr<IPC::Test::SocketFolders> sSockets;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sLibrary;
    static inline std::unique_ptr<ProductGuiRig> sRig;
    static inline std::unique_ptr<RemoteController> sConsole;
    static inline std::unique_ptr<PlayingHost> sHost;
    static inline PauseCounter sPauses;
    static inline bool sOpen = false;
    static inline Corvane::Test::TempFolder sFiles;
};

std::vector<ProductSynchronousLoads::Asker> ProductSynchronousLoads::Askers()
{
    std::vector<Asker> askers;

    // The host's own preset change, for comparison.
    askers.push_back({"the host's preset change", "Warm Bass",
                      [] { Browser().LoadPresetFromPath(true, 0, (Bank() / "Warm Bass").string(), 3, false); }, {}});

    // "New Preset" loads the new-preset file, named after that file.
    askers.push_back({"the toolbar's New Preset", fs::u8path(Browser().GetDefaultPresetPath()).filename().string(),
                      [] {
                          PresetData record;
                          ASSERT_TRUE(PresetData::ReadPresetFile((Bank() / "Sync Lead").string(), record, 3));
                          const fs::path path = fs::u8path(Browser().GetDefaultPresetPath());
                          fs::create_directories(path.parent_path());
                          ASSERT_TRUE(PresetData::WritePresetFile(path.string(), record));
                          JuceCorvaneLib::BrowserToolbarPreset* toolbar = FindToolbar(*sRig->Root());
                          ASSERT_NE(toolbar, nullptr);
                          juce::PopupMenu menu;
                          ASSERT_TRUE(toolbar->AddNewPresetItem(menu));
                          ASSERT_TRUE(ChooseEntry(menu, "New Preset"));
                      },
                      {}});

    // A tutorial's step: its preset, then its value of the cutoff.
    askers.push_back(
        {"a tutorial step", "Pluck",
         [] {
             auto* tutorials =
                 dynamic_cast<JuceCorvaneLib::TutorialAction*>(sRig->Controller().GetEditorUIBuilder()->FindAction("Tutorial"));
             ASSERT_NE(tutorials, nullptr);
             const int index = tutorials->GetTutoIdFromName(kStepTutorial);
             ASSERT_GE(index, 0);
             ASSERT_TRUE(tutorials->LoadTuto(index));
         },
         [] {
             const std::optional<std::uint32_t> cutoff = sRig->ParamId("Filter1_Cutoff");
             const float value = cutoff ? static_cast<float>(sRig->Controller().getParamNormalized(*cutoff)) : -1.0f;
             auto* tutorials =
                 dynamic_cast<JuceCorvaneLib::TutorialAction*>(sRig->Controller().GetEditorUIBuilder()->FindAction("Tutorial"));
             if (tutorials != nullptr)
                 tutorials->CloseTuto();
             return std::abs(value - kStepCutoff) < 1e-4f
                        ? std::string()
                        : "the step's cutoff is " + std::to_string(value) + ", not its " + std::to_string(kStepCutoff);
         }});

    // An import of a pack of one preset loads it.
    askers.push_back({"an import", "Formant Voice",
                      [] {
                          PresetData record;
                          ASSERT_TRUE(PresetData::ReadPresetFile((Bank() / "Formant Voice").string(), record, 3));
                          record.id.pack = "Imported Here";
                          record.id.factory = false;
                          const std::string pack = (fs::path(sFiles.Path()) / "one.tpr").string();
                          JuceCorvaneLib::ExportOptions options;
                          options.presetsRoot = Bank().parent_path().parent_path().parent_path().string();
                          ASSERT_TRUE(JuceCorvaneLib::ExportPresets(pack, {record}, options).ok);
                          JuceCorvaneLib::BrowserToolbarPreset* toolbar = FindToolbar(*sRig->Root());
                          ASSERT_NE(toolbar, nullptr);
                          // An import keeps its banks' pictures in the shared folder.
                          fs::create_directories(sRig->ProductFolder().parent_path() / "Shared");
                          ASSERT_TRUE(toolbar->Import(pack));
                      },
                      [] {
                          return Presets().GetCurrentPresetId().pack == "Imported Here"
                                     ? std::string()
                                     : "the preset of " + Presets().GetCurrentPresetId().pack + " is loaded";
                      }});

    // The console answers once the preset's values are in force.
    static std::shared_future<std::string> sAnswer;
    static std::atomic<bool> sInForceWhenAnswered{false};
    askers.push_back({"the remote console", "Bright Lead",
                      [] {
                          sAnswer = std::async(std::launch::async, [] {
                                        IPC::LocalSocketClient client("test", kLoadConsoleName, nullptr, 10000, false);
                                        std::string text;
                                        if (!client.Request("load \"Bright Lead\"", true).IsSuccess())
                                            return std::string("no connection");
                                        const IPC::IPCErrorCode result = client.WaitReply(text);
                                        sInForceWhenAnswered = Current() == "Bright Lead";
                                        return result.IsSuccess() ? text : std::string(IPC::IPCErrorCode::Name(result.code));
                                    }).share();
                      },
                      [] {
                          if (!PumpUntil([] { return sAnswer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
                              return std::string("no answer");
                          if (!sAnswer.get().empty())
                              return "the console answered \"" + sAnswer.get() + "\"";
                          return sInForceWhenAnswered.load() ? std::string()
                                                             : std::string("answered before the preset was in force");
                      }});
    // A keyboard empties a part: a load of that part alone, in turn.
    askers.push_back({"a keyboard's part", "Init",
                      [] {
                          IOutputHWManager* keyboard = sRig->Controller().GetOutputHWManagerPtr();
                          ASSERT_NE(keyboard, nullptr);
                          keyboard->RemoveSlotOnCurrentPreset(1);
                          ASSERT_TRUE(Presets().IsLoadUnderWay()) << "queued while the audio runs";
                      },
                      {}, false});
    return askers;
}

TEST_F(ProductSynchronousLoads, EachAskersLoadFadesTheNoteAsTheHostsDoesAndPausesNeitherTheMessageNorAStateThread)
{
    for (const Asker& asker : Askers())
    {
        SCOPED_TRACE(asker.name);
        const std::vector<std::string> faults = PlayThrough(asker);
        std::string text;
        for (const std::string& fault : faults)
            text += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << asker.name << ":" << text;
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
