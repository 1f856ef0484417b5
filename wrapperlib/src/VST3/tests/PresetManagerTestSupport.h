/*
 * Stands in for the two things the preset manager works on, the controller and the parameter set,
 * and lets a test stop a load halfway. The controller fake turns each call of the load sequence
 * into a line of text, so a test can compare the order of steps; the parameter fake keeps values
 * and logs writes with their thread. Each fake has its own gate: close it before starting the
 * load, wait until the load is reported there, then open it, or the waiting thread never ends.
 * PumpUntil delivers messages meanwhile, since loads need the message thread to finish.
 */
#pragma once

#include "jucecorvanelib/src/Preset/tests/PresetLoaderTestSupport.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/IPresetParamTarget.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/tests/NeutralMappingManager.h"
#include "testsupport/TempFolder.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{

using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetLoadRequest;

/** The controller as the preset manager reaches it: records the load
    sequence and keeps the preset-loading flag. */
class FakePresetController : public IBaseController
{
public:
    void LocateProductFiles(const std::string&) override {}
    bool GetDefaultPresetResult() const override { return true; }
    bool TakePendingFlag() override { return false; }
    IParamMappingManager& GetParamMappingManager() override { return mMappings; }
    bool GetParamInfo(std::uint32_t, bool&, std::size_t&, std::string&) override { return false; }
    bool IsPresetLoading() const override { return mLoading.load(); }

    void SetPresetLoading(bool loading) override { mLoading.store(loading); }
    void BeginPresetLoadRecord(std::uint32_t part) override { Record("begin " + std::to_string(part)); }
    // Affects whoever reaches PassGate from now on; a load already past it runs on.
    void CloseGate()
    {
        std::lock_guard<std::mutex> lock(mGateMutex);
        mGateOpen = false;
    }
    void OpenGate()
    {
        {
            std::lock_guard<std::mutex> lock(mGateMutex);
            mGateOpen = true;
        }
        // Notified after the lock is released, so the woken thread does not run straight into a
        // mutex that is still held.
        mGateCondition.notify_all();
    }
    /** Whether a load waits at the closed gate. */
    bool IsAtGate()
    {
        std::lock_guard<std::mutex> lock(mGateMutex);
        return mInGate;
    }
    void EndPresetLoadRecord() override { Record("end"); }
    // Chooses the sequence the manager runs: the tests use 0 for the one that waits for silence
    // and 1 for the one that swaps all engines.
    std::int32_t GetEngineTransitionKind() const override { return mTransitionKind; }
    void ReleaseStagedProcessors() override { Record("release"); }
    void SwapSlotEngine(std::uint32_t slot, std::int32_t, std::uint32_t) override
    {
        Record("swap " + std::to_string(slot));
    }
    void SwapAllSlotEngines(const std::array<std::int32_t, 3>& types, std::uint32_t) override
    {
        // Only the first type is noted, so three engines starting with type 2 read "swap all 2".
        Record("swap all " + std::to_string(types[0]));
    }
    /** Where the loading thread waits for the audio thread, before the
        values are applied: it waits while the gate is closed. */
    void WaitForSlotSilence(std::uint32_t slot) override
    {
        // The gate comes before the record, so a load held here has no "silence" step yet.
        PassGate();
        Record("silence " + std::to_string(slot));
    }
    /** Waits while the gate is closed. */
    void PassGate()
    {
        std::unique_lock<std::mutex> lock(mGateMutex);
        // Set and cleared under the mutex. With the gate open, wait returns without releasing it,
        // so IsAtGate cannot see true for a load that merely passes; with the gate closed, wait
        // releases it and IsAtGate can look.
        mInGate = true;
        mGateCondition.wait(lock, [this] { return mGateOpen; });
        mInGate = false;
    }
    void LockSlotsForLoad(bool lock, std::uint32_t slot) override
    {
        Record((lock ? "lock " : "unlock ") + std::to_string(slot));
    }
    void ClearSlotFadeState(std::uint32_t slot) override { Record("clear fade " + std::to_string(slot)); }
    void SwapReservedIds(std::uint32_t slot, bool swap) override
    {
        Record("reserved ids " + std::to_string(slot) + (swap ? " swap" : ""));
    }
    void RefreshSlotListeners(std::uint32_t slot) override { Record("refresh " + std::to_string(slot)); }
    bool RebindSlotEngines(std::uint32_t slot, const std::function<void()>&) override
    {
        // The callback it is given is not run; the call is just noted and reported as done.
        Record("rebind " + std::to_string(slot));
        return true;
    }
    void FinishSlotPresetLoad(std::uint32_t slot) override { Record("finish " + std::to_string(slot)); }
    /** Counts the notices that the loads ended. */
    void OnPresetLoadsEnded() override { ++mLoadsEnded; }
    bool IsProcessingActive() const override { return mProcessing.load(); }
    /** Whether a host's audio thread plays. */
    std::atomic<bool> mProcessing{false};
    int LoadsEnded() const { return mLoadsEnded.load(); }
    /** Message thread only; throws std::out_of_range when mPartsMissing is set. */
    void ApplyPresetSlots(std::uint32_t slot) override
    {
        // Noted before the throw, so a failing call counts as well.
        mAppliedSlots.push_back(slot);
        if (mPartsMissing)
            throw std::out_of_range("vector::_M_range_check");
    }
    std::vector<std::uint32_t> mAppliedSlots;
    bool mPartsMissing = false;

    void Record(const std::string& step)
    {
        // The worker and the message thread both record steps, so the list is locked, and Steps
        // hands out a copy.
        std::lock_guard<std::mutex> lock(mMutex);
        mSteps.push_back(step);
    }
    std::vector<std::string> Steps() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSteps;
    }

    // Read without a lock: set it before a load starts.
    std::int32_t mTransitionKind = 0;

private:
    NeutralMappingManager mMappings;
    std::atomic<bool> mLoading{false};
    std::atomic<int> mLoadsEnded{0};
    std::mutex mGateMutex;
    std::condition_variable mGateCondition;
    bool mGateOpen = true;
    bool mInGate = false;
    mutable std::mutex mMutex;
    std::vector<std::string> mSteps;
};

/** Slot 0 of a small instrument: "Both" (state and preset), "PresetOnly",
    "StateOnly" and the data parameter "Sample" (state and preset). Writes
    are recorded with their thread; a closed gate holds the first write of
    each application until it is opened. */
class FakePresetParams : public IPresetParamTarget
{
public:
    struct Write
    {
        std::uint32_t id;
        // The float written, or -1 for a data value such as "Sample".
        float value;
        std::thread::id thread;
    };

    FakePresetParams()
    {
        Add(0, "Both", ParamFlags::kSavedInState | ParamFlags::kSavedInPreset, ParamValue(0.5f));
        Add(1, "PresetOnly", ParamFlags::kSavedInPreset, ParamValue(0.5f));
        Add(2, "StateOnly", ParamFlags::kSavedInState, ParamValue(0.5f));
        ParamValue data;
        data.SetData("none", 4);
        Add(0x80000000u, "Sample", ParamFlags::kSavedInState | ParamFlags::kSavedInPreset, data);
    }

    // Slot 0 holds instrument type 2, which the tests' requests name too; 0 means that a slot
    // holds none.
    std::int32_t GetTargetSlotInstrument(std::uint32_t slot) const override { return slot == 0 ? 2 : 0; }
    std::vector<std::uint32_t> GetTargetSlotParamIds(std::uint32_t slot) const override
    {
        return slot == 0 ? std::vector<std::uint32_t>{0, 1, 2, 0x80000000u} : std::vector<std::uint32_t>{};
    }
    const ParamDescriptor* FindTargetDescriptor(std::uint32_t id) const override
    {
        // The descriptors are filled by the constructor alone, so they are read without the lock,
        // and a returned pointer stays good as long as this object.
        const auto found = mDescriptors.find(id);
        return found == mDescriptors.end() ? nullptr : &found->second;
    }
    std::optional<ParamValue> ReadTargetValue(std::uint32_t id) const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mValues.find(id);
        return found == mValues.end() ? std::nullopt : std::optional<ParamValue>(found->second);
    }
    void ForEachTargetValue(std::uint32_t slot, const TargetValueVisit& visit) const override
    {
        if (GetTargetSlotInstrument(slot) == 0)
            return;
        // Every listed id was added by the constructor, so neither lookup comes back empty. The
        // lock is taken for one value at a time: the visitor may itself read or write, and a write
        // can fall between two visits.
        for (const std::uint32_t id : GetTargetSlotParamIds(slot))
            visit(id, *FindTargetDescriptor(id), *ReadTargetValue(id));
    }
    bool WriteTargetValue(std::uint32_t id, const ParamValue& value) override
    {
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mHeld = !mGateOpen;
            // The wait gives the mutex back, so values can still be read while a write is held.
            // The held value is stored and logged only after the gate opens; until then readers
            // see the old one.
            mGateCondition.wait(lock, [this] { return mGateOpen; });
            mHeld = false;
            mValues[id] = value;
            mWrites.push_back({id, value.IsFloat() ? value.GetFloat() : -1.0f, std::this_thread::get_id()});
        }
        return true;
    }

    std::vector<Write> Writes() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mWrites;
    }
    void CloseGate()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mGateOpen = false;
    }
    void OpenGate()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mGateOpen = true;
        }
        mGateCondition.notify_all();
    }
    /** A write waits at the closed gate. */
    bool IsHeldAtGate() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mHeld;
    }

private:
    void Add(std::uint32_t id, const std::string& name, std::uint32_t flags, const ParamValue& defaultValue)
    {
        ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mDisplayName = name + " display";
        descriptor.mFlags = flags;
        descriptor.mDefaultValue = defaultValue;
        mDescriptors.emplace(id, std::move(descriptor));
        // Each parameter starts at its default without an entry in mWrites, so the log holds
        // nothing but the manager's own writes.
        mValues.emplace(id, defaultValue);
    }

    std::map<std::uint32_t, ParamDescriptor> mDescriptors;
    mutable std::mutex mMutex;
    std::condition_variable mGateCondition;
    bool mGateOpen = true;
    bool mHeld = false;
    std::map<std::uint32_t, ParamValue> mValues;
    std::vector<Write> mWrites;
};

/** Runs the message loop of the calling (message) thread until the
    predicate holds, 30 s at most (a bound for a loaded machine, not a timing
    check). */
template <typename Predicate>
bool PumpUntil(Predicate predicate)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Checked before any message is run: a predicate that already holds delivers nothing, and
    // messages posted earlier stay posted.
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Short turns of 5 ms, so the predicate is looked at again soon after the worker has
        // changed something.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

} // namespace Corvane::WrapperLib::Test
