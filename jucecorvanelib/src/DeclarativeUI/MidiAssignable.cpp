/*
 * Keeps one widget's assign flags in step with the parameter controller bound to it and turns them
 * into an overlay colour. Init supplies the manager and widget, then SetController links both
 * sides and reads the capabilities and the current MIDI assignment. Painting combines the
 * capability flags with the mode and target flags set from outside. Init has to come before
 * SetController, because without a widget the parameter never counts as MIDI-assignable.
 */
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

void MidiAssignable::Init(IMidiConfigManager* manager, DeclarativeUI::SmartComponent* parent)
{
    if (parent == nullptr)
        CORVANE_THROW("Cannot have a parent null");
    mManager = manager;
    mParent = parent;
}

void MidiAssignable::SetController(IParameterController* controller)
{
    // The old controller's back pointer is cleared only while it still points here; another
    // MidiAssignable may have bound to that controller since, and its link must survive.
    if (mController != nullptr && mController != controller && mController->mMidiAssignable == this)
        mController->mMidiAssignable = nullptr;
    mController = controller;
    mMidiAssignable = mParent != nullptr && controller != nullptr && controller->IsMidiAssignable();
    if (controller != nullptr)
        controller->mMidiAssignable = this;
    // With a null controller this returns at once and leaves the old numbers, which is why Reset
    // sets them to −1 itself.
    ReadAssignment();
    if (mMidiAssignable)
        mParent->Repaint();
    mMappable = controller != nullptr && controller->IsMappable();
    mMapAssignable = controller != nullptr && controller->IsAutomatableSingleMapping();
    mTransferable = controller != nullptr && controller->IsTransferTarget();
    mMapTarget = false;
    mLearnTarget = false;
}

void MidiAssignable::ReadAssignment()
{
    if (mManager == nullptr || mController == nullptr)
        return;
    const auto all = mManager->GetControllersAssignedToParam(mController->mParamId, false, false);
    if (all.empty())
    {
        mControllerNumber = -1;
        mChannel = -1;
        return;
    }
    const auto shared = mManager->GetControllersAssignedToParam(mController->mParamId, false, true);
    // The exclusive controller is the one shown; with only shared ones the
    // previous pair stays.
    const auto chosen = std::find_if(all.begin(), all.end(), [&shared](const auto& pair) {
        // Example: with all = {(74, 1), (7, 1)} and shared = {(7, 1)}, the pair (74, 1) is chosen,
        // so controller 74 on channel 1 is stored.
        return std::find(shared.begin(), shared.end(), pair) == shared.end();
    });
    if (chosen != all.end())
    {
        mControllerNumber = chosen->first;
        mChannel = chosen->second;
    }
}

void MidiAssignable::Reset()
{
    // Unbinding comes first so that the controller drops its pointer to this object along with the
    // rest.
    SetController(nullptr);
    mManager = nullptr;
    mParent = nullptr;
    mChannel = -1;
    mControllerNumber = -1;
    mMidiLearnMode = mMapModeA = mMapModeB = mTransferMode = false;
    mMacroAssigned = mTransferTarget = false;
}

void MidiAssignable::SetAssignment(int channel, int controllerNumber)
{
    mChannel = channel;
    mControllerNumber = controllerNumber;
}

void MidiAssignable::SetAssignable(int kind, bool on)
{
    switch (kind)
    {
    case 0: mMidiAssignable = on; break;
    case 1: mMapAssignable = on; break;
    case 2: mTransferable = on; break;
    default: break;
    }
}

void MidiAssignable::SetAssignActive(int kind, int flag, bool on)
{
    // Pairs outside these four, such as kind 0 with flag 1, change nothing.
    if (kind == 0 && flag == 0)
        mMidiLearnMode = on;
    else if (kind == 1 && flag == 0)
        mMapModeA = on;
    else if (kind == 1 && flag == 1)
        mMapModeB = on;
    else if (kind == 2 && flag == 0)
        mTransferMode = on;
}

bool MidiAssignable::IsBeingAssigned() const
{
    return (mMidiAssignable && mMidiLearnMode) || (mMapAssignable && (mMapModeA || mMapModeB))
           || (mTransferable && mTransferMode);
}

bool MidiAssignable::IsParentDisabled() const
{
    return mParent != nullptr && mParent->IsDisabled();
}

juce::Colour MidiAssignable::GetMidiAssignOverlayColour() const
{
    juce::Colour colour(kNeutralColour);
    if (IsParentDisabled() || !AnyModeOn())
        return colour;
    // The three tests run in rising priority, each overwriting the colour before it: transfer
    // beats MIDI learn, which beats mapping. When the active mode's kind is not assignable here,
    // the fully transparent neutral colour remains.
    if (mMapAssignable && (mMapModeA || mMapModeB))
        colour = juce::Colour(mMacroAssigned || mMapTarget ? kAssignedColour : kAssignableColour);
    if (mMidiAssignable && mMidiLearnMode)
        colour = juce::Colour(mControllerNumber == -1 ? kAssignableColour : kAssignedColour);
    if (mTransferable && mTransferMode)
        colour = juce::Colour(mTransferTarget ? kAssignedColour : kAssignableColour);
    return colour;
}

bool MidiAssignable::PaintMidiAssignOverlay(juce::Graphics& g) const
{
    if (mManager == nullptr || mParent == nullptr || IsParentDisabled() || !AnyModeOn())
        return false;
    if (mLearnTarget || mMapTarget)
    {
        g.setColour(juce::Colours::black);
        // The 2-pixel stroke is centred on a rectangle inset by 1, so it stays inside the widget:
        // at width 40 it runs from 0 to 40.
        g.drawRoundedRectangle(1.0f, 1.0f, static_cast<float>(mParent->getWidth() - 2),
                               static_cast<float>(mParent->getHeight() - 2), 1.0f, 2.0f);
    }
    g.setColour(GetMidiAssignOverlayColour());
    return true;
}

} // namespace Corvane::JuceCorvaneLib
