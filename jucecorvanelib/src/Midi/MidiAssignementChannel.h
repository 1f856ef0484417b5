#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMidiAssignmentManager;

/** The "Ch" cell of an assignment row: a click offers the 16 channels and
    moves the assignment, with its range, to the chosen one. Made and laid
    out by the assignment list only. Message thread. */
class MidiAssignementChannel : public DeclarativeUI::SmartComponent
{
public:
    MidiAssignementChannel(const std::string& name, IMidiAssignmentManager& manager, std::int32_t controller,
                           std::int32_t channel, bool fallback);

    void mouseUp(const juce::MouseEvent& e) override;
    /** Channel 0..15; the stored channel does nothing. */
    void SelectChannel(std::int32_t channel);

    /** True while the control's own change runs: the list keeps it then. */
    bool IsEditing() const { return mEditing; }
    std::int32_t GetController() const { return mController; }
    std::int32_t GetChannel() const { return mChannel; }
    void SetAssignment(std::int32_t controller, std::int32_t channel)
    {
        mController = controller;
        mChannel = channel;
    }

private:
    IMidiAssignmentManager& mManager;
    std::int32_t mController;
    std::int32_t mChannel;
    bool mEditing = false;
    bool mFallback;
};

} // namespace Corvane::JuceCorvaneLib
