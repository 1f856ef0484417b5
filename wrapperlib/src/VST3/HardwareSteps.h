#pragma once

#include "wrapperlib/src/VST3/HostValueInbox.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Corvane::WrapperLib
{

class IHardwareStepsPeer;

/** The value arithmetic of the hardware command handler: encoder values
    decoded into steps (absolute knobs by comparison with their last value,
    relative encoders from their centre, which they are set back to), the
    one keyboard's acceleration, the toggling buttons of one host, relative
    steps of a parameter and the items of list parameters.

    Owns the acceleration state; the absolute knobs' last values and the
    toggles are kept process-wide (they follow the one hardware controller
    across instances, under a lock of their own). Threads: the message
    thread. It calls only its peer (the instrument). Not copyable. */
class HardwareSteps
{
public:
    struct RelativeStep
    {
        std::int32_t mSteps = 0;
        float mFraction = 0.0f;
    };

    explicit HardwareSteps(IHardwareStepsPeer& peer) : mPeer(peer) {}
    HardwareSteps(const HardwareSteps&) = delete;
    HardwareSteps& operator=(const HardwareSteps&) = delete;

    /** −1, 0, +1, or an accelerated count. */
    std::int32_t DecodeEncoderValue(std::uint32_t controlId, float value);
    std::int32_t AccelerateEncoderStep(std::int32_t step);
    void ApplyRelativeStep(std::uint32_t id, const RelativeStep& step);
    float ToggleOnPress(std::uint32_t controlId, float value);
    /** The step (0..127) a keyboard's filter button value stands for: odd
        steps are presses of button step / 2 + 1, even ones releases. */
    static std::int32_t FilterButtonStep(double value);
    /** Which of a host value pass's entries to apply: of the keyboard's
        filter buttons (filters: their parameter; none keeps every entry)
        only the last press and the last value: each press selects a filter
        and loads its first preset, so a burst of them in one turn ends on
        its last at the cost of one, however far the message thread fell
        behind. */
    static std::vector<bool> CoalesceFilterPresses(const std::vector<HostValueInbox::Entry>& entries,
                                                   std::optional<std::uint32_t> filters);

    /** The value name index of a list parameter's normalised value (0 without names). */
    std::size_t ListIndexOf(std::uint32_t id, float value) const;
    /** The normalised value of item index of count (0 for one item or none). */
    static float ListValueOf(std::size_t index, std::size_t count);
    /** Sets a list parameter to an item with origin 2. */
    void SetListIndex(std::uint32_t id, std::size_t index);
    /** Moves a list parameter by delta items, kept inside its list (origin 2); the new index. */
    std::size_t StepListIndex(std::uint32_t id, std::int32_t delta);

private:
    IHardwareStepsPeer& mPeer;
    /** Encoder acceleration: the running sum and the last direction. */
    float mEncoderAccumulator = 0.0f;
    std::int32_t mEncoderDirection = 0;
};

} // namespace Corvane::WrapperLib
