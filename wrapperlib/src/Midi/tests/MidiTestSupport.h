#pragma once

#include "wrapperlib/src/Midi/IOutputMidiOwner.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/tests/CapturePorts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

using Bytes = std::vector<std::uint8_t>;

/** The plug-in object's side, recorded. */
class FakeOwner : public IOutputMidiOwner
{
public:
    bool IsParamGestureActive() const override { return mGesture; }
    std::string GetSavedControllerName() const override { return mSaved; }
    void OnControllerSelected(const std::string& name) override { mSaved = name; mSelected.push_back(name); }
    void BeforeControllerSwitch() override { ++mSwitches; }
    void OnControllerOutputOpened() override {}
    void SetBrowserFilterMode(std::int32_t mode) override { mFilterModes.push_back(mode); }
    // An id without an entry in mValues gives false and leaves the caller's value untouched.
    bool GetCurrentParamValue(std::uint32_t id, ParamValue& value) override
    {
        const auto found = mValues.find(id);
        if (found == mValues.end())
            return false;
        value = ParamValue(found->second);
        return true;
    }
    void ListenToParam(std::uint32_t id, IParamListener&) override { mListened.push_back(id); }
    std::int32_t GetParamForCC(std::int32_t cc) override
    {
        const auto found = mCCParams.find(cc);
        // -1 means that no parameter is assigned to the controller number.
        return found == mCCParams.end() ? -1 : found->second;
    }
    void SetControllerTakeover(std::int32_t cc, std::int32_t channel, std::int32_t mode) override
    {
        mTakeovers[{cc, channel}] = mode;
    }
    std::string GetMidiConfigurationName() const override { return mConfigurationName; }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetRpnActionAssignments(bool nrpn) const override
    {
        return nrpn ? mNrpnActions : mRpnActions;
    }
    void PostToMessageThread(std::function<void()> call) override
    {
        std::lock_guard<std::mutex> lock(mPostMutex);
        mPosted.push_back(std::move(call));
    }
    void ShowMissingFilesWarning() override { ++mWarnings; }
    void OnOutputPortOpenFailed(const std::string& port) override { mFailedPorts.push_back(port); }
    /** Runs the posted calls (the test plays the message thread). */
    void RunPosted()
    {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> lock(mPostMutex);
            // Swapping the list out lets the calls run without the lock, so a call may post again
            // without a deadlock; what it posts waits for the next RunPosted.
            calls.swap(mPosted);
        }
        for (auto& call : calls)
            call();
    }

    bool mGesture = false;
    std::string mSaved;
    std::vector<std::string> mSelected;
    int mSwitches = 0;
    int mWarnings = 0;
    std::vector<std::string> mFailedPorts;
    std::vector<std::int32_t> mFilterModes;
    std::map<std::uint32_t, float> mValues;
    std::vector<std::uint32_t> mListened;
    std::map<std::int32_t, std::int32_t> mCCParams;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> mTakeovers;
    std::string mConfigurationName;
    std::vector<std::pair<std::int32_t, std::int32_t>> mRpnActions;
    std::vector<std::pair<std::int32_t, std::int32_t>> mNrpnActions;
    std::mutex mPostMutex;
    std::vector<std::function<void()>> mPosted;
};

/** A manager over capture ports, a device list, a clock and a timer the
    test drives. */
struct ManagerRig
{
    std::shared_ptr<SentLog> mLog = std::make_shared<SentLog>();
    std::vector<std::string> mDevices{"Other", "Keys A"};
    // In nanoseconds, so the clock starts at one second and moves only when a test adds to it.
    std::int64_t mNow = 1'000'000'000;
    FakeOwner mOwner;
    // Declared last so that it is destroyed first: the environment's callbacks read mDevices and
    // mNow through this, and the manager was given a raw pointer to mOwner.
    std::unique_ptr<OutputMidiManager> mManager;

    // refuseIndex is the position in the device list whose open is refused, so reordering mDevices
    // changes which name is affected; the default of -1 matches no position.
    explicit ManagerRig(bool withOwner = true, int refuseIndex = -1, std::function<void()> senderWaits = {})
    {
        OutputMidiEnvironment environment;
        // The factory callback shares ownership of the log instead of reaching it through the rig.
        auto log = mLog;
        environment.mMakeLibraryFactory =
            [log, refuseIndex](std::function<void(std::uint8_t)>) -> std::unique_ptr<IMidiOutputPortFactory> {
            return std::make_unique<CaptureFactory>(log, refuseIndex);
        };
        environment.mOutputDeviceNames = [this] { return mDevices; };
        environment.mSteadyNanos = [this] { return mNow; };
        // Nothing fires by itself with this set: a test calls timerCallback to get timed sends
        // out.
        environment.mManualTimer = true;
        environment.mSenderWaits = std::move(senderWaits);
        mManager = std::make_unique<OutputMidiManager>(withOwner ? &mOwner : nullptr, std::move(environment));
    }
    OutputMidiManager& operator*() { return *mManager; }
    OutputMidiManager* operator->() { return mManager.get(); }
};

} // namespace Corvane::WrapperLib::Test
