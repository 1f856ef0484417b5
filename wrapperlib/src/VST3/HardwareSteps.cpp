/*
 * Turns hardware controller values into signed steps and moves parameters by them. An encoder
 * value enters DecodeEncoderValue, which compares it with the knob's last value or measures it
 * from the centre and passes that distance to AccelerateEncoderStep. ApplyRelativeStep and
 * StepListIndex read the current value from the peer and write a clamped one back. The knob and
 * toggle memories are shared by all instances under one mutex, while the accumulator and direction
 * belong to one object and have no lock.
 */
#include "wrapperlib/src/VST3/HardwareSteps.h"

#include "basictools/mapping/ValueFormatting.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IHardwareStepsPeer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
constexpr float kRelativeCentre = 0.503937f; // 64/127

/** value × 127 rounded half away from zero. */
std::int32_t ToMidiByte(double value)
{
    return static_cast<std::int32_t>(std::lround(value * 127.0));
}

bool IsAbsoluteKnobController(const std::string& name)
{
    return name == "Generic MIDI Controller" || name == "Generic 9 Knobs" || name == "Generic 9 Knobs + 9 Faders";
}

// Process-wide per-control memories of the encoder helpers.
std::mutex gControlMemoryMutex;
// Entries appear on a control's first use and stay until the process ends.
std::map<std::uint32_t, float> gLastKnobValues;
std::map<std::uint32_t, bool> gToggleStates;
} // namespace

std::int32_t HardwareSteps::DecodeEncoderValue(std::uint32_t controlId, float value)
{
    if (IsAbsoluteKnobController(mPeer.CurrentControllerName()))
    {
        std::lock_guard<std::mutex> lock(gControlMemoryMutex);
        // emplace leaves an existing entry alone, so the first value of a knob is only remembered:
        // there is nothing to compare it with yet.
        const auto [last, first] = gLastKnobValues.emplace(controlId, value);
        if (first)
            return 0;
        const float previous = last->second;
        last->second = value;
        if (value != previous)
            return value > previous ? 1 : -1;
        // A repeated value has no direction, so its half of the range decides: 1.0 again gives 1,
        // 0.0 again gives -1.
        return value > 0.5f ? 1 : -1;
    }
    // Without this test a value of 0 would decode as 0 - 64 and count as a step down.
    if (value == kRelativeCentre || value == 0.0f)
        return 0;
    // The relative encoder's parameter goes back to its centre for the next turn.
    mPeer.SetValue(controlId, kRelativeCentre);
    // 65/127 gives 65 - 64 = 1; 62/127 gives -2, which the callee clamps to -1.
    return AccelerateEncoderStep(ToMidiByte(value) - 64);
}

std::int32_t HardwareSteps::AccelerateEncoderStep(std::int32_t step)
{
    step = std::clamp(step, -1, 1);
    if (mPeer.CurrentControllerName() != "Pocketa mkII")
        return step;
    // A change of direction drops the partial sum: after four steps up (0.8) one step down leaves
    // -0.2, not 0.6. A step of 0 changes neither field.
    if (step != 0 && step != mEncoderDirection)
    {
        mEncoderAccumulator = 0.0f;
        mEncoderDirection = step;
    }
    mEncoderAccumulator += static_cast<float>(step) * 0.2f;
    // Five steps of 0.2 make one: allow for the float sum falling just short.
    if (std::fabs(mEncoderAccumulator) < 1.0f - 1e-5f)
        return 0;
    const auto result = static_cast<std::int32_t>(std::lround(mEncoderAccumulator));
    mEncoderAccumulator = 0.0f;
    return result;
}

void HardwareSteps::ApplyRelativeStep(std::uint32_t id, const RelativeStep& step)
{
    if (id == kNoParamId)
        return;
    // One step is 1/127 of the range, so 2 steps and a fraction of 0.5 move the value by about
    // 0.0197.
    float delta = (static_cast<float>(step.mSteps) + step.mFraction) * 0.007874016f;
    const std::size_t items = mPeer.ItemCount(id);
    if (items > 0)
    {
        const float itemWidth = 1.0f / static_cast<float>(items);
        // A list moves by at least one item's width: with 10 items a single step of 0.0079 becomes
        // 0.1.
        delta = std::max(std::fabs(delta), itemWidth) * (step.mSteps > 0 ? 1.0f : -1.0f);
    }
    mPeer.SetValue(id, std::clamp(mPeer.Value(id) + delta, 0.0f, 1.0f));
}

std::int32_t HardwareSteps::FilterButtonStep(double value)
{
    // A value of n/127 comes back as n: 3/127 gives 3.02, floored to 3. At 1.0 the product is 128,
    // which the clamp brings down to 127.
    return std::clamp(static_cast<std::int32_t>(std::floor(128.0f * static_cast<float>(value))), 0, 127);
}

std::vector<bool> HardwareSteps::CoalesceFilterPresses(const std::vector<HostValueInbox::Entry>& entries,
                                                     std::optional<std::uint32_t> filters)
{
    if (!filters)
        return std::vector<bool>(entries.size(), true);
    const auto isPress = [](double value) { return FilterButtonStep(value) % 2 == 1; };
    std::optional<std::size_t> lastPress;
    std::optional<std::size_t> last;
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].first == *filters)
        {
            last = index;
            if (isPress(entries[index].second))
                lastPress = index;
        }
    std::vector<bool> kept(entries.size());
    // An empty optional equals no index, so without a press only the last filter value stays.
    // Steps 1, 0, 3, 2 keep the 3 (last press) and the 2 (last value).
    for (std::size_t index = 0; index < entries.size(); ++index)
        kept[index] = entries[index].first != *filters || index == last || index == lastPress;
    return kept;
}

float HardwareSteps::ToggleOnPress(std::uint32_t controlId, float value)
{
    if (mPeer.CurrentControllerName() != "Quillet" || mPeer.HostType() != 10)
        return value;
    std::lock_guard<std::mutex> lock(gControlMemoryMutex);
    // A missing entry starts as false, so a control's first call returns 1. The incoming value is
    // not looked at here: each call flips the state, so call it once per press.
    bool& on = gToggleStates[controlId];
    on = !on;
    return on ? 1.0f : 0.0f;
}

std::size_t HardwareSteps::ListIndexOf(std::uint32_t id, float value) const
{
    const std::size_t count = mPeer.ItemCount(id);
    return count == 0 ? 0 : ItemIndexFromNormalized(value, count);
}

float HardwareSteps::ListValueOf(std::size_t index, std::size_t count)
{
    // Items spread over both ends of the range: index 2 of 5 gives 2/4 = 0.5.
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

void HardwareSteps::SetListIndex(std::uint32_t id, std::size_t index)
{
    // The index must be below the item count, as it is not clamped here.
    mPeer.SetValue(id, ListValueOf(index, mPeer.ItemCount(id)));
}

std::size_t HardwareSteps::StepListIndex(std::uint32_t id, std::int32_t delta)
{
    // Signed arithmetic lets a negative delta go below 0 before the clamp: index 1 with delta -3
    // ends at 0. An empty list makes last -1, and the max below keeps the clamp's bounds in order.
    const auto last = static_cast<std::int64_t>(mPeer.ItemCount(id)) - 1;
    const auto index = static_cast<std::int64_t>(ListIndexOf(id, mPeer.Value(id)));
    const auto stepped = static_cast<std::size_t>(std::clamp<std::int64_t>(index + delta, 0, std::max<std::int64_t>(last, 0)));
    SetListIndex(id, stepped);
    return stepped;
}

} // namespace Corvane::WrapperLib
