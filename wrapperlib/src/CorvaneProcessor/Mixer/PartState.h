#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The controller's per-block transition record: the slot transitions fill
    it around every block and the slot mixer reads and updates it while the
    block renders. Only the audio thread touches it during a block. */
struct PartState
{
    static constexpr std::size_t kSlotCount = 3;

    /** Transition kinds of a block. */
    enum Mode : std::int32_t
    {
        kModeNone = 0,
        kModeSwitchAtFirstNote = 1,
        kModePlayBoth = 2
    };
    /** Per slot: what plays. */
    enum Kind : std::int32_t
    {
        kActiveOnly = 0,
        kLoading = 1, // a swap was taken: the slot is served as loading
        kBoth = 2     // the previous and the active engine play
    };
    /** Per slot: the running fade. */
    enum Fade : std::int32_t
    {
        kNoFade = 0,
        kFastFade = 1,
        kSlowFade = 2
    };

    /** A fast fade from full gain, or a running slow fade made fast. */
    void StartFastFade(std::size_t slot) noexcept;
    /** A slow fade from full gain, unless a fade runs. */
    void StartSlowFade(std::size_t slot) noexcept;
    /** The decrement per sample of the slot's running fade. */
    float FadeStep(std::size_t slot) const noexcept { return mFade[slot] == kFastFade ? mFastStep : mSlowStep; }
    /** 200 and 0.5 gain units per second: 5 ms and 2 s fades. */
    void SetSampleRate(float sampleRate) noexcept;

    std::int32_t mMode = kModeNone;
    std::array<std::int32_t, kSlotCount> mKind{};
    /** The engine entries were exchanged during this block. */
    std::array<std::uint8_t, kSlotCount> mSwitched{};
    /** Slot 0's transition fade reached silence and every slot was reset. */
    std::uint8_t mAllReset = 0;
    std::array<float, kSlotCount> mGain{};
    std::array<std::int32_t, kSlotCount> mFade{};
    float mFastStep = 200.0f / 44100.0f;
    float mSlowStep = 0.5f / 44100.0f;
    /** "MultiCore" is on: part 2 renders on the part worker. */
    std::uint8_t mParallelParts = 0;
    /** Set by the mixer in play-both mode: every kind 1 becomes 2 at the end of the block. */
    std::uint8_t mPromote = 0;
    /** The plug-ins manager's wait-for-asynchronous-load option. */
    std::uint8_t mPartOption = 0;
    std::array<std::uint8_t, kSlotCount> mReady{};
    std::array<std::uint8_t, kSlotCount> mLoading{};
    /** Notes held in slot 0 when a play-both transition started (bit n = note n). */
    std::array<std::uint64_t, 2> mHeldNotes{};
    std::int32_t mHeldNoteCount = 0;
    std::int32_t mFadeInNeeded = 0;
    std::int32_t mHostType = 0;
};

} // namespace Corvane::WrapperLib
