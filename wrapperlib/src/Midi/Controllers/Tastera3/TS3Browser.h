#pragma once

#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The third-generation keyboard's browser: six browsing states (0 presets,
    1 filters, 2 a part slot chosen for hot-swapping, 3 removing part 2,
    4 keyboard settings, 5 editing the preset) and the accent colour that
    follows them, sent only when it changes. */
class TS3Browser : public MidiControllerBrowser
{
public:
    static constexpr int kStateCount = 6;
    static constexpr int kNoState = 6;
    static constexpr std::uint32_t kPart1Colour = 0xFFFF792Fu;
    static constexpr std::uint32_t kPart2Colour = 0xFF2AFF86u;
    static constexpr std::uint32_t kDefaultColour = 0xFF00BCFAu;
    static constexpr std::uint32_t kLoadedColour = 0xFFFFFFFFu;

    TS3Browser(std::string title, IOutputHWManager* hardwareManager, IOutputHWOwner* owner);

    int GetState() const override { return mState; }
    void SetState(int state, bool undoing) override;
    int GetStateCount() const override { return kStateCount; }
    juce::Colour GetStateColour(int part) const override;
    void SetHotswappedSlot(int slot) override;
    bool AcceptsPresetChange() const override;
    void ResendAll(bool force) override;
    void OnLeaveState(int oldState, int newState, bool undoing) override;
    void OnEnterState(int newState) override;
    void OnControlledSlotChanged(int slot) override;
    void OnPresetChanged(const JuceCorvaneLib::PresetDataId& preset) override;
    bool HandleEvent(const ControllerEvent& event) override;

    void UpdateGlobalColor();
    int GetPendingState() const { return mPendingState; }
    int GetFilterCategory() const { return mFilterCategory; }
    std::uint32_t GetLastSentColour() const { return mLastSentColour; }

private:
    bool IsCurrentPresetTwoPart() const;
    void RequirePresetBrowser() const;
    void ClearHotswappedSlot();

    int mState = 0;
    int mPendingState = kNoState;
    int mFilterCategory = 0;
    std::uint32_t mSlotColour = kLoadedColour;
    std::uint32_t mKeyboardSettingsColour = kPart1Colour;
    std::uint32_t mEditPresetColour = kPart1Colour;
    std::uint32_t mLastSentColour = kDefaultColour;
};

} // namespace Corvane::WrapperLib
