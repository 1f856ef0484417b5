#pragma once

#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMidiAssignmentManager;
class IParameterController;

/** The "Min" or "Max" cell of an assignment row: vertical drags set that end
    of the assignment's range in 128 steps; the text shows the end as a
    value of the parameter with its unit. The ends are not ordered. Made and
    laid out by the assignment list only. Message thread. */
class MidiMinMaxSlider : public DeclarativeUI::IUncontrolledSlider
{
public:
    enum End
    {
        kMin = 0,
        kMax = 1
    };

    /** parameter: the row's, may be null (no text). */
    MidiMinMaxSlider(const std::string& name, IMidiAssignmentManager& manager, const IParameterController* parameter,
                     std::int32_t controller, std::int32_t channel, End end, bool fallback);

    float GetValue() const override { return mValue; }
    void SetValue(float value) override;
    /** Shows the end of the range the manager holds now. */
    void Reload();
    /** Moves the slider to another row's parameter and pair, then reloads. */
    void Retarget(const IParameterController* parameter, std::int32_t controller, std::int32_t channel);

    void SetBarColour(juce::Colour colour) { mBarColour = colour; }
    /** The parameter's plain value at the normalised value, with its unit. */
    static std::string FormatValue(const IParameterController* parameter, float value);

private:
    void ShowValue(float value);

    IMidiAssignmentManager& mManager;
    const IParameterController* mParameter;
    std::int32_t mController;
    std::int32_t mChannel;
    End mEnd;
    bool mFallback;
};

} // namespace Corvane::JuceCorvaneLib
