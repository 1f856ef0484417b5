#pragma once

// The product instrument as a host runs it, without the bundle: the product's
// content description and trellionEngine (and, on request, the factory
// presets) in a temporary shared data root, a user data folder beside it, a
// controller initialised over them, set up at 48 kHz with 64-sample blocks
// and active, and host blocks with held notes and automation changes.

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Vst3TestQueues.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** The controller of the rig: its bounded waits for the audio thread run on
    a clock that moves 1 ms per pause without sleeping, so a test that gives
    no block while the loader waits costs no time; a test whose audio thread
    runs can make each pause wait for its next block. */
/** A MIDI output that takes every message and counts it. */
class RigMidiPort : public IMidiOutputPort
{
public:
    explicit RigMidiPort(std::atomic<int>& sent) : mSent(sent) {}
    bool LockPort() override { return true; }
    bool UnlockPort() override { return true; }
    bool SendMessageNow(const juce::MidiMessage&) override
    {
        ++mSent;
        return true;
    }
    bool SendBlockOfMessagesNow(const juce::MidiBuffer&) override { return true; }
    bool SendSoftDisconnect() override { return true; }
    bool CanSpeak() override { return true; }
    std::int32_t GetLockState() override { return 0; }

private:
    std::atomic<int>& mSent;
};

class RigController : public BaseController
{
public:
    std::function<void()> mOnWaitPause;
    /** Messages the rig's MIDI output device received. */
    std::atomic<int> mMidiSent{0};

    OutputMidiManager* GetOutputMidi() { return dynamic_cast<OutputMidiManager*>(mOutputMidiManager.get()); }
    using BaseController::IsControllerTimerRunning;
    using BaseController::StartControllerTimer;
    using BaseController::StopControllerTimer;

protected:
    /** One output device, "Rig Keys", that no product controller names. */
    void AdjustOutputMidiEnvironment(OutputMidiEnvironment& environment) override
    {
        struct Factory : IMidiOutputPortFactory
        {
            explicit Factory(std::atomic<int>& sent) : mSent(sent) {}
            std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
            std::unique_ptr<IMidiOutputPort> OpenPortByIndex(std::int32_t index) override
            {
                return index == 0 ? std::make_unique<RigMidiPort>(mSent) : nullptr;
            }
            std::string GetPortInUseMessage(const std::string&) override { return {}; }
            std::atomic<int>& mSent;
        };
        environment.mMakeFallbackFactory = [this] { return std::make_unique<Factory>(mMidiSent); };
        environment.mOutputDeviceNames = [] { return std::vector<std::string>{"Rig Keys"}; };
    }

    std::chrono::steady_clock::time_point WaitClockNow() const override { return mWaitClock; }
    void WaitPause() override
    {
        mWaitClock += std::chrono::milliseconds(1);
        if (mOnWaitPause)
            mOnWaitPause();
    }

private:
    std::chrono::steady_clock::time_point mWaitClock{};
};

class ProductInstrumentRig
{
public:
    static constexpr std::int32_t kBlock = 64;
    static constexpr double kRate = 48000.0;

    /** Four continuous host parameters of the product that the automation
        moves, so the engine takes every change. */
    static constexpr const char* kAutomated[4] = {"Osc1_FineTune", "Filter1_Cutoff", "Global_MasterTune",
                                                  "Amp1_Pan"};

    /** Initialises in the constructor; otherwise Start() does, once the test
        has prepared the user folder (Folder() + "/user"). */
    explicit ProductInstrumentRig(bool start = true, std::int32_t blockSize = kBlock) : mBlockSize(blockSize)
    {
        Corvane::Test::PrepareXDisplayForJuce();
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
        Resources::GetInstance().SetSharedDataRoot(SharedDataRoot());
        Resources::GetInstance().SetResourcesFolder("");
        if (start)
            Start();
    }

    /** Makes the controller Start() initialises; a RigController when empty. */
    std::function<std::unique_ptr<RigController>()> mMakeController;
    /** Runs between initialize and the processing set-up: what a host does
        at that moment (its handler, its list of parameters, a component state). */
    std::function<void(BaseController&)> mAfterInitialize;

    /** Initialises the controller and sets it up for processing. */
    bool Start()
    {
        mController = mMakeController ? mMakeController() : std::make_unique<RigController>();
        mReady = mController->initialize(&mHost) == Steinberg::kResultOk && mController->GetMixer() != nullptr;
        if (mReady && mAfterInitialize)
            mAfterInitialize(*mController);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, mBlockSize, kRate};
        mReady = mReady && mController->setupProcessing(setup) == Steinberg::kResultOk;
        mController->setActive(true);
        mController->setProcessing(true);

        mBlock.SetUp(mBlockSize, mEvents, mChanges);
        for (std::size_t i = 0; i < mAutomatedIds.size(); ++i)
        {
            const auto id = ParamId(kAutomated[i]);
            mReady = mReady && id.has_value();
            mAutomatedIds[i] = static_cast<Steinberg::Vst::ParamID>(id.value_or(0));
        }
        return mReady;
    }

    /** Runs the message thread's work (this thread's) and the browser's poll
        timer until the predicate holds, 30 s at most (a bound for a loaded
        machine, not a timing check). */
    template <typename Predicate, typename Browser>
    static bool PumpUntil(Predicate predicate, Browser& browser)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!predicate())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            browser.timerCallback(Browser::kPollTimer);
        }
        return true;
    }

    /** The product's parameter id of a name. */
    static std::optional<std::uint32_t> ParamId(const std::string& name)
    {
        const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(2);
        return descriptors != nullptr ? descriptors->GetParamIdFromName(name) : std::nullopt;
    }

    /** Loads a preset file through the preset manager, as the browser does. */
    bool LoadPreset(const std::string& path)
    {
        JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
        if (presets == nullptr)
            return false;
        JuceCorvaneLib::PresetLoadRequest request;
        request.path = path;
        request.instrumentType = 2;
        // Once the audio has run the load waits its turn on the loader's
        // worker: its end is waited for, running this thread's messages
        // when it is the message thread, which tells it.
        const auto ended = std::make_shared<std::promise<void>>();
        std::future<void> told = ended->get_future();
        request.done = [ended](JuceCorvaneLib::PresetLoadOutcome) { ended->set_value(); };
        presets->LoadPreset(request);
        juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
        const bool pumps = messages != nullptr && messages->isThisTheMessageThread();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (told.wait_for(std::chrono::seconds(0)) != std::future_status::ready && std::chrono::steady_clock::now() < end)
        {
            if (!pumps)
            {
                told.wait_until(end);
                break;
            }
            messages->runDispatchLoopUntil(2);
        }
        return presets->GetCurrentPresetId().name == std::filesystem::path(path).filename().string();
    }

    ~ProductInstrumentRig()
    {
        if (mController != nullptr)
        {
            mController->setProcessing(false);
            mController->setActive(false);
            mController->terminate();
        }
    }
    ProductInstrumentRig(const ProductInstrumentRig&) = delete;
    ProductInstrumentRig& operator=(const ProductInstrumentRig&) = delete;

    /** Stops and terminates the controller as a host does, and hands it over
        for the caller to release when it wants. */
    std::unique_ptr<BaseController> TakeTerminated()
    {
        mController->setProcessing(false);
        mController->setActive(false);
        mController->terminate();
        return std::move(mController);
    }

    bool IsReady() const { return mReady; }
    BaseController& Controller() { return *mController; }
    RigController& Rig() { return static_cast<RigController&>(*mController); }

    /** One block: the note (C4, velocity 100) starts in the first, and every
        block moves the four automated parameters unless automation is off. */
    bool Block(bool automate = true)
    {
        mEvents.Clear();
        mChanges.Clear();
        if (mBlocks == 0)
            mEvents.Note(true, 60, 100.0f / 127.0f);
        for (std::size_t i = 0; automate && i < mAutomatedIds.size(); ++i)
            mChanges.Add(mAutomatedIds[i], 0.4 + 0.2 * static_cast<double>((mBlocks + i) % 8) / 8.0,
                         static_cast<Steinberg::int32>(i * 16));
        return Process();
    }

    /** One block with these host changes at its start, and no note. */
    bool Automate(const std::vector<std::pair<std::uint32_t, double>>& changes)
    {
        mEvents.Clear();
        mChanges.Clear();
        for (const auto& [id, value] : changes)
            mChanges.Add(id, value, 0);
        return Process();
    }

    /** One block with these notes starting in it, and no automation. */
    bool Play(const std::vector<std::int16_t>& notes, float velocity)
    {
        mEvents.Clear();
        mChanges.Clear();
        for (const std::int16_t note : notes)
            mEvents.Note(true, note, velocity);
        return Process();
    }
    /** One call with exactly these events and these host changes at its
        start, of `frames` frames (0: a call without frames; -1: the rig's block). */
    bool Send(const std::vector<Steinberg::Vst::Event>& events,
              const std::vector<std::pair<std::uint32_t, double>>& changes = {}, std::int32_t frames = -1)
    {
        std::vector<Point> points;
        for (const auto& [id, value] : changes)
            points.push_back(Point{id, value, 0});
        return SendPoints(events, points, frames);
    }
    /** A host change point: parameter, value, sample offset. */
    struct Point
    {
        std::uint32_t id;
        double value;
        std::int32_t offset;
    };
    /** Send with the changes at their offsets; the points of one id form one queue, in the order given. */
    bool SendPoints(const std::vector<Steinberg::Vst::Event>& events, const std::vector<Point>& points,
                    std::int32_t frames = -1)
    {
        mEvents.Clear();
        mChanges.Clear();
        for (Steinberg::Vst::Event event : events)
            mEvents.addEvent(event);
        for (const Point& point : points)
            mChanges.AddPoint(point.id, point.value, point.offset);
        mBlock.Data().numSamples = frames < 0 ? mBlockSize : frames;
        const bool processed = Process();
        mBlock.Data().numSamples = mBlockSize;
        return processed;
    }
    std::int32_t BlockSize() const { return mBlockSize; }
    /** The process mode of the blocks from now on (realtime at the start). */
    void SetProcessMode(Steinberg::int32 mode) { mBlock.Data().processMode = mode; }
    const std::vector<float>& Left() const { return mBlock.Left(); }
    /** The next block starts the note again. */
    void NoteAgain() { mBlocks = 0; }
    const std::vector<float>& Right() const { return mBlock.Right(); }

    /** The controller's state bytes, as a host saves them; empty when refused. */
    std::string SaveState()
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        if (mController->getState(stream) != Steinberg::kResultOk)
            return {};
        return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
    }
    /** Hands the bytes to the controller as a host restores them; whether it took them. */
    bool RestoreState(const std::string& bytes)
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), nullptr);
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        return mController->setState(stream) == Steinberg::kResultOk;
    }
    const Corvane::Test::TempFolder& Folder() const { return mFolder; }

private:
    bool Process()
    {
        ++mBlocks;
        return mController->process(mBlock.Data()) == Steinberg::kResultOk;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /** The product's files as a host finds them (the content description,
        the engine, the fonts and, where the build gives them, the factory
        presets), in
        one folder for the whole program: the content is read once per
        process and path. */
    static std::string SharedDataRoot()
    {
        static const Corvane::Test::TempFolder folder;
        static const bool written = [] {
            const std::string base = Resources::GetInstance().GetModuleBaseName();
            const std::string product = "Corvane/" + base + "/";
            folder.WriteFile(product + base + ".xml", Read(std::string(TRELLION_RESOURCES_DIR) + "/trellion_plugin.xml"));
            folder.WriteFile(product + base + "_actions.xml",
                             Read(std::string(TRELLION_RESOURCES_DIR) + "/trellion_plugin_actions.xml"));
            folder.WriteFile(product + "parameter-ids.txt",
                             Read(std::string(TRELLION_RESOURCES_DIR) + "/parameter-ids.txt"));
            folder.WriteFile(product + "mapping.pref.xml",
                             Read(std::string(TRELLION_RESOURCES_DIR) + "/mapping.pref.xml"));
            for (const char* midi : {"plugin.prefmidi.xml", "controllers/controllers.prefmidi.xml",
                                     "controllers/browser/Tastera mk3-generated.xml"})
                folder.WriteFile(product + midi, Read(std::string(TRELLION_RESOURCES_DIR) + "/" + midi));
            for (const auto& include :
                 std::filesystem::directory_iterator(std::string(TRELLION_RESOURCES_DIR) + "/parameters"))
                folder.WriteFile(product + "parameters/" + include.path().filename().string(),
                                 Read(include.path().string()));
            std::filesystem::copy_file(TRELLION_ENGINE_PATH, folder / (product + "libtrellionEngine.so"));
            // TRELLION_PRODUCT_FONTS: "<name>=<font file>" entries joined by "|".
            std::filesystem::create_directories(folder / (product + "fonts"));
            std::istringstream fonts(TRELLION_PRODUCT_FONTS);
            for (std::string entry; std::getline(fonts, entry, '|');)
            {
                const std::size_t equals = entry.find('=');
                std::filesystem::copy_file(entry.substr(equals + 1),
                                           folder / (product + "fonts/" + entry.substr(0, equals)));
            }
#ifdef TRELLION_FACTORY_PRESETS
            std::filesystem::copy(TRELLION_FACTORY_PRESETS, folder / (product + "preset"),
                                  std::filesystem::copy_options::recursive);
#endif
            // Readable by everyone: a test may run the instrument unprivileged.
            using std::filesystem::perms;
            std::filesystem::permissions(folder.Path(),
                                         perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
                                         std::filesystem::perm_options::add);
            return true;
        }();
        (void)written;
        return folder.Path();
    }

    std::int32_t mBlockSize;
    Corvane::Test::TempFolder mFolder;
    Steinberg::Vst::HostApplication mHost;
    std::unique_ptr<BaseController> mController;
    bool mReady = false;
    Corvane::Test::TestEventList mEvents;
    Corvane::Test::TestParameterChanges mChanges;
    Corvane::Test::TestStereoBlock mBlock;
    std::array<Steinberg::Vst::ParamID, 4> mAutomatedIds{};
    long mBlocks = 0;
};

} // namespace Corvane::WrapperLib::Test
