/*
 * Answers the timer's questions from JUCE's global clock, mouse source and modifier state, through
 * one stateless object created on first use.
 */
#include "jucecorvanelib/src/widgets/cables/ICablePointer.h"

namespace Corvane::JuceCorvaneLib
{
namespace
{
class SystemCablePointer final : public ICablePointer
{
public:
    // The 32-bit counter wraps after about 49 days; CableRope subtracts unsigned, so differences
    // stay right.
    std::uint32_t GetMilliseconds() const override { return juce::Time::getMillisecondCounter(); }
    juce::Point<float> GetScreenPosition() const override
    {
        return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    }
    bool IsButtonDown() const override { return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }
};
} // namespace

ICablePointer& ICablePointer::System()
{
    static SystemCablePointer pointer;
    return pointer;
}

} // namespace Corvane::JuceCorvaneLib
