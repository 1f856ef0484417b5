/*
 * Recording doubles for testing the path from the parameter layer down to the modules and voices
 * without rendering sound. In LayerFixture a parameter change passes from the layer through
 * MessageTap into a real SynthEngine, whose module and voice calls end in the two recorders. A
 * test can therefore look at the same change at two levels: the engine messages sent, and the
 * calls the engine made of them. Records pile up until they are cleared.
 */
#pragma once

#include "engine/core/IModuleRack.h"
#include "engine/core/ISynthCore.h"
#include "engine/core/IVoiceControl.h"
#include "engine/core/ParameterIndex.h"
#include "engine/core/ParameterLayer.h"
#include "engine/core/SynthEngine.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::Processor::Test
{

/** One module call of the dispatcher. */
struct ModuleCall
{
    ModuleId module;
    int instance;
    int code;
    // Held by value, because a caller may reuse one message object for many calls, as
    // VoiceManager::WriteVoiceState does.
    EngineMessage message;
};

/** Module records that keep every call instead of acting on it. */
class RecordingModuleRack final : public IModuleRack
{
public:
    struct BandCall
    {
        int path;
        int band;
        float rawQuality;
        float gainDb;
    };

    void Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept override
    {
        calls.push_back({module, instance, code, message});
    }
    void SetVoiceCount(int voices) noexcept override { voiceCounts.push_back(voices); }
    void SetResonatorBand(int path, int band, float rawQuality, float gainDb) noexcept override
    {
        bands.push_back({path, band, rawQuality, gainDb});
    }
    // Adds and releases are counted apart, so a test can tell a matched pair from no call at all;
    // a single net count would show 0 for both.
    void AddSequencerUser() noexcept override { ++usersAdded; }
    void ReleaseSequencerUser() noexcept override { ++usersReleased; }
    void ResetPhasers() noexcept override { ++phaserResets; }
    void ClearEffectLines() noexcept override { ++lineClears; }

    // Returns copies in call order, which stay valid after Clear. A negative code, the default,
    // matches every code of the module.
    std::vector<ModuleCall> Calls(ModuleId module, int code = -1) const
    {
        std::vector<ModuleCall> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), [&](const ModuleCall& call) {
            return call.module == module && (code < 0 || call.code == code);
        });
        return found;
    }
    void Clear()
    {
        calls.clear();
        bands.clear();
        voiceCounts.clear();
        usersAdded = usersReleased = phaserResets = lineClears = 0;
    }

    std::vector<ModuleCall> calls;
    std::vector<BandCall> bands;
    std::vector<int> voiceCounts;
    int usersAdded = 0;
    int usersReleased = 0;
    int phaserResets = 0;
    int lineClears = 0;
};

/** The router and voice operations, recorded. */
class RecordingVoiceControl final : public IVoiceControl
{
public:
    void SetCable(std::uint32_t parameter, float value) noexcept override { cables.emplace_back(parameter, value); }
    void NoteOn(int key, int velocity) noexcept override { notes.emplace_back(key, velocity); }
    // Note-offs share the list with note-ons, which keeps their order relative to each other. A
    // NoteOn with velocity 0 leaves the same entry as a NoteOff.
    void NoteOff(int key) noexcept override { notes.emplace_back(key, 0); }
    void SetPolyPressure(int key, int pressure) noexcept override { pressures.emplace_back(key, pressure); }
    void SetPolyphony(int voices) noexcept override { polyphony.push_back(voices); }
    void SetHoldPedal(bool pressed) noexcept override { hold.push_back(pressed); }
    void SetVoiceDetune(float amount) noexcept override { detune.push_back(amount); }
    void AllSoundsOff() noexcept override { ++allSoundsOff; }
    void AllNotesOff() noexcept override { ++allNotesOff; }

    void Clear()
    {
        cables.clear();
        notes.clear();
        pressures.clear();
        polyphony.clear();
        hold.clear();
        detune.clear();
        allSoundsOff = 0;
        allNotesOff = 0;
    }

    std::vector<std::pair<std::uint32_t, float>> cables;
    std::vector<std::pair<int, int>> notes; ///< key, velocity (0 a note-off)
    std::vector<std::pair<int, int>> pressures;
    std::vector<int> polyphony;
    std::vector<bool> hold;
    std::vector<float> detune;
    int allSoundsOff = 0;
    int allNotesOff = 0;
};

/** Keeps the engine messages and cable values on their way to a synth core. */
class MessageTap final : public ISynthCore
{
public:
    // Only a reference is kept, so the core must outlive the tap.
    explicit MessageTap(ISynthCore& core) : mCore(core) {}

    bool Init() override { return mCore.Init(); }
    void SetSampleRate(float rate) override { mCore.SetSampleRate(rate); }
    void Reset() override { mCore.Reset(); }
    void Dispatch(const EngineMessage& message) noexcept override
    {
        // Recorded before it is passed on, so the list holds what the sender dispatched, in order,
        // whatever the core makes of it.
        messages.push_back(message);
        mCore.Dispatch(message);
    }
    void SetCable(std::uint32_t parameter, float value) noexcept override
    {
        // Only the number of cable calls is kept here; the parameter and value just travel on to
        // the core.
        ++cables;
        mCore.SetCable(parameter, value);
    }
    // Notes, pressure and rendering stop at the tap: the core behind it never receives them, and
    // RenderBlock leaves the caller's output buffers as they were.
    void NoteOn(int, int) noexcept override {}
    void NoteOff(int) noexcept override {}
    void SetPolyPressure(int, int) noexcept override {}
    void RenderBlock(const TimeInfo&, float*, float*) noexcept override {}
    int SequencerStep() const noexcept override { return mCore.SequencerStep(); }

    std::vector<EngineMessage> Messages(std::int32_t code) const
    {
        std::vector<EngineMessage> found;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(found),
                     [code](const EngineMessage& message) { return message.code == code; });
        return found;
    }
    // One entry per message, repeats included, for checking the order in which different codes
    // were sent.
    std::vector<std::int32_t> Codes() const
    {
        std::vector<std::int32_t> codes;
        for (const EngineMessage& message : messages)
            codes.push_back(message.code);
        return codes;
    }
    void Clear()
    {
        messages.clear();
        cables = 0;
    }

    std::vector<EngineMessage> messages;
    int cables = 0;

private:
    ISynthCore& mCore;
};

/** The parameter layer in front of a synth engine whose modules and voice
    control are recording doubles; every record starts empty after the
    defaults are applied. */
class LayerFixture
{
public:
    // Applying everything first brings the engine to the layer's defaults. Clearing then drops
    // only the records, not the values, so what a test finds after its first Set was caused by
    // that Set.
    LayerFixture()
    {
        layer.ApplyAll(tap);
        ClearRecords();
    }

    // Goes through the tap rather than straight to the engine, so that the messages are recorded
    // on their way.
    void Set(ParamIndex parameter, float value) { layer.Set(static_cast<std::uint32_t>(parameter), value, tap); }
    float Value(ParamIndex parameter) const { return layer.Value(static_cast<std::uint32_t>(parameter)); }
    void ClearRecords()
    {
        tap.Clear();
        modules.Clear();
        voices.Clear();
    }

    // The order of these members matters, since they are constructed from top to bottom: the
    // engine binds to the two recorders and the tap to the engine, so each must come after what it
    // refers to. Destruction runs the other way, which keeps the references valid to the end.
    RecordingModuleRack modules;
    RecordingVoiceControl voices;
    SynthEngine engine{modules, voices};
    MessageTap tap{engine};
    ParameterLayer layer;
};

} // namespace Corvane::Processor::Test
