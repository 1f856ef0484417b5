#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** One note of the free zerod roll: free start and length in beats, the
    sounding pitch after scale snapping and the pitch the user chose. */
struct FreeNote
{
    static constexpr std::uint8_t kSelected = 1;
    static constexpr std::uint8_t kHighlighted = 2;
    static constexpr std::uint8_t kHovered = 4;

    float start = 0.f;
    float length = 0.f;
    std::uint8_t pitch = 0;
    std::uint8_t velocity = 0;
    std::uint8_t channel = 0;
    std::uint8_t flags = 0;
    std::uint8_t chosenPitch = 0;

    float End() const { return start + length; }
    bool IsSelected() const { return (flags & kSelected) != 0; }
    void SetSelected(bool on) { flags = static_cast<std::uint8_t>(on ? flags | kSelected : flags & ~kSelected); }
};

} // namespace Corvane::JuceCorvaneLib
