/*
 * Offers the channels in a popup menu and moves the assignment, with its controller unchanged, to
 * the chosen one. The menu answers through a callback, which passes the choice to SelectChannel.
 */
#include "jucecorvanelib/src/Midi/MidiAssignementChannel.h"

#include "jucecorvanelib/src/Midi/MidiAssignmentRowCommon.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

namespace Corvane::JuceCorvaneLib
{

MidiAssignementChannel::MidiAssignementChannel(const std::string& name, IMidiAssignmentManager& manager,
                                               std::int32_t controller, std::int32_t channel, bool fallback)
    : SmartComponent(name), mManager(manager), mController(controller), mChannel(channel), mFallback(fallback)
{
}

void MidiAssignementChannel::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    if (!isEnabled())
        return;
    juce::PopupMenu menu;
    // Item ids start at 1 because a dismissed menu answers 0. The callback subtracts 1 again, so
    // picking "10" selects channel 9.
    for (int channel = 1; channel <= MidiAssignmentConfig::kNbChannels; ++channel)
        menu.addItem(channel, std::to_string(channel), true, false);
    // The list may drop this cell while the menu is open, so the callback checks before using it.
    juce::Component::SafePointer<MidiAssignementChannel> self(this);
    MenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(this).withItemThatMustBeVisible(4),
                     [self](int result) {
                         if (self != nullptr && result > 0)
                             self->SelectChannel(result - 1);
                     });
}

void MidiAssignementChannel::SelectChannel(std::int32_t channel)
{
    if (channel == mChannel || channel < 0 || channel >= MidiAssignmentConfig::kNbChannels)
        return;
    // Tells the list not to destroy this cell while Move is still running inside it.
    mEditing = true;
    MidiAssignmentRowCommon::Move(mManager, mController, mChannel, mController, channel, mFallback, false);
    mChannel = channel;
    mEditing = false;
}

} // namespace Corvane::JuceCorvaneLib
