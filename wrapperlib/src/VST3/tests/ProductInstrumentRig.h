#pragma once

// The product instrument as a host runs it, without the bundle: the product's
// content description and trellionEngine in a temporary shared data root, a
// controller initialised over them, set up at 48 kHz with 64-sample blocks
// and active, and host blocks with one held note and 4 automation changes.

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <pluginterfaces/vst/ivstevents.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** The host's note events of one block. */
class RigEvents : public Steinberg::Vst::IEventList
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= mCount)
            return Steinberg::kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override
    {
        if (mCount >= static_cast<Steinberg::int32>(mEvents.size()))
            return Steinberg::kResultFalse;
        mEvents[static_cast<std::size_t>(mCount++)] = e;
        return Steinberg::kResultOk;
    }
    void Note(bool on, std::int16_t pitch, float velocity)
    {
        Steinberg::Vst::Event e{};
        e.type = on ? Steinberg::Vst::Event::kNoteOnEvent : Steinberg::Vst::Event::kNoteOffEvent;
        if (on)
        {
            e.noteOn.pitch = pitch;
            e.noteOn.velocity = velocity;
            e.noteOn.noteId = -1;
        }
        else
        {
            e.noteOff.pitch = pitch;
            e.noteOff.noteId = -1;
        }
        addEvent(e);
    }
    void Clear() { mCount = 0; }

private:
    std::array<Steinberg::Vst::Event, 8> mEvents{};
    Steinberg::int32 mCount = 0;
};

/** Fixed-size host parameter changes: 4 parameters, one point each. */
class RigChanges : public Steinberg::Vst::IParameterChanges
{
public:
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
        {
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override
        {
            if (index != 0)
                return Steinberg::kResultFalse;
            offset = mOffset;
            value = mValue;
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                               Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }
        Steinberg::Vst::ParamID mId = 0;
        Steinberg::int32 mOffset = 0;
        double mValue = 0.0;
    };

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mQueues.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                  Steinberg::int32&) override
    {
        return nullptr;
    }

    std::array<Queue, 4> mQueues;
};

/** The controller of the rig: its bounded waits for the audio thread run on
    a clock that moves 1 ms per pause without sleeping, so a test that gives
    no block while the loader waits costs no time; a test whose audio thread
    runs can make each pause wait for its next block. */
class RigController : public BaseController
{
public:
    std::function<void()> mOnWaitPause;

protected:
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

    /** The ids of four host-visible parameters of the product that the
        automation moves (continuous ones, so the engine takes every change). */
    ProductInstrumentRig()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        const std::string product = "shared/Corvane/" + base + "/";
        mFolder.WriteFile(product + base + ".xml", Read(std::string(TRELLION_RESOURCES_DIR) + "/trellion_plugin.xml"));
        for (const char* include : {"parameters/lfo.xml", "parameters/cables.xml"})
            mFolder.WriteFile(product + include, Read(std::string(TRELLION_RESOURCES_DIR) + "/" + include));
        mFolder.WriteFile(product + base + "_gui.xml", "<rootnode/>"); // the preset browser is made from it
        std::filesystem::copy_file(TRELLION_ENGINE_PATH, mFolder.Path() + "/" + product + "libtrellionEngine.so",
                                   std::filesystem::copy_options::overwrite_existing);
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
        Resources::GetInstance().SetSharedDataRoot(mFolder.Path() + "/shared");
        Resources::GetInstance().SetResourcesFolder("");

        mController = std::make_unique<RigController>();
        mReady = mController->initialize(&mHost) == Steinberg::kResultOk && mController->GetMixer() != nullptr;
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, kRate};
        mReady = mReady && mController->setupProcessing(setup) == Steinberg::kResultOk;
        mController->setActive(true);
        mController->setProcessing(true);

        mLeft.assign(kBlock, 0.0f);
        mRight.assign(kBlock, 0.0f);
        mChannels = {mLeft.data(), mRight.data()};
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mChannels.data();
        mData.numSamples = kBlock;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        mData.symbolicSampleSize = Steinberg::Vst::kSample32;
        mData.processMode = Steinberg::Vst::kRealtime;
        mData.inputParameterChanges = &mChanges;
        mData.inputEvents = &mEvents;
        for (std::size_t i = 0; i < mChanges.mQueues.size(); ++i)
        {
            mChanges.mQueues[i].mId = static_cast<Steinberg::Vst::ParamID>(i); // the oscillators' frequencies, ...
            mChanges.mQueues[i].mOffset = static_cast<Steinberg::int32>(i * 16);
        }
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

    bool IsReady() const { return mReady; }
    BaseController& Controller() { return *mController; }
    RigController& Rig() { return static_cast<RigController&>(*mController); }

    /** One block: the note (C4, velocity 100) starts in the first, and
        every block moves the four parameters unless automation is off. */
    bool Block(bool automate = true)
    {
        mEvents.Clear();
        if (mBlocks == 0)
            mEvents.Note(true, 60, 100.0f / 127.0f);
        for (std::size_t i = 0; i < mChanges.mQueues.size(); ++i)
            mChanges.mQueues[i].mValue = 0.4 + 0.2 * static_cast<double>((mBlocks + i) % 8) / 8.0;
        mData.inputParameterChanges = automate ? &mChanges : nullptr;
        ++mBlocks;
        return mController->process(mData) == Steinberg::kResultOk;
    }
    const std::vector<float>& Left() const { return mLeft; }
    /** The next block starts the note again. */
    void NoteAgain() { mBlocks = 0; }

private:
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Corvane::Test::TempFolder mFolder;
    Steinberg::Vst::HostApplication mHost;
    std::unique_ptr<BaseController> mController;
    bool mReady = false;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<float*, 2> mChannels{};
    Steinberg::Vst::AudioBusBuffers mOutput{};
    RigEvents mEvents;
    RigChanges mChanges;
    Steinberg::Vst::ProcessData mData{};
    long mBlocks = 0;
};

} // namespace Corvane::WrapperLib::Test
