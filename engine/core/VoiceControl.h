#pragma once

#include "engine/core/IVoiceControl.h"
#include "engine/core/PatchRouter.h"
#include "engine/core/VoiceManager.h"

namespace Corvane::Processor
{

/** The engine core's voice control: cables go to the patch router, notes
    and voice settings to the voice manager.

    Threading: the engine's thread; nothing here allocates, locks or logs. */
class VoiceControl final : public IVoiceControl
{
public:
    VoiceControl(VoiceManager& voices, PatchRouter& router) : mVoices(voices), mRouter(router) {}

    void SetCable(std::uint32_t parameter, float value) noexcept override { mRouter.SetCable(parameter, value); }
    void NoteOn(int key, int velocity) noexcept override { mVoices.NoteOn(key, velocity); }
    void NoteOff(int key) noexcept override { mVoices.NoteOff(key); }
    void SetPolyPressure(int key, int pressure) noexcept override { mVoices.SetPolyPressure(key, pressure); }
    void SetPolyphony(int voices) noexcept override { mVoices.SetPolyphony(voices); }
    void SetHoldPedal(bool pressed) noexcept override { mVoices.SetHoldPedal(pressed); }
    void SetVoiceDetune(float amount) noexcept override { mVoices.SetVoiceDetune(amount); }
    void AllSoundsOff() noexcept override { mVoices.AllSoundsOff(); }
    void AllNotesOff() noexcept override { mVoices.AllNotesOff(); }

private:
    VoiceManager& mVoices;
    PatchRouter& mRouter;
};

} // namespace Corvane::Processor
