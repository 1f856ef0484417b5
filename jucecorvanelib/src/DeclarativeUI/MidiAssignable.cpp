#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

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
    if (mController != nullptr && mController != controller && mController->mMidiAssignable == this)
        mController->mMidiAssignable = nullptr;
    mController = controller;
    const bool wasLearning = IsInLearnMode();
    mLearning = false;
    mSelected = false;
    if (controller != nullptr)
    {
        controller->mMidiAssignable = this;
        mSelected = controller->IsMidiLearnTarget();
    }
    if (wasLearning != IsInLearnMode() && mParent != nullptr)
        mParent->Repaint();
}

void MidiAssignable::Reset()
{
    SetController(nullptr);
    mManager = nullptr;
    mParent = nullptr;
    mChannel = -1;
    mControllerNumber = -1;
}

void MidiAssignable::SetAssignment(int channel, int controllerNumber)
{
    mChannel = channel;
    mControllerNumber = controllerNumber;
}

void MidiAssignable::SetAssignable(int kind, bool on)
{
    if (kind >= 0 && kind < kAssignKinds)
        mAssignable[kind] = on;
}

void MidiAssignable::SetAssignActive(int kind, int flag, bool on)
{
    const int flags = kind == 1 ? 2 : 1;
    if (kind >= 0 && kind < kAssignKinds && flag >= 0 && flag < flags)
        mActive[kind][flag] = on;
}

bool MidiAssignable::IsBeingAssigned() const
{
    for (int kind = 0; kind < kAssignKinds; ++kind)
        if (mAssignable[kind] && (mActive[kind][0] || mActive[kind][1]))
            return true;
    return false;
}

juce::Colour MidiAssignable::GetMidiAssignOverlayColour() const
{
    return mOverlayColour;
}

bool MidiAssignable::PaintMidiAssignOverlay(juce::Graphics& g) const
{
    if (mOverlayColour.isTransparent())
        return false;
    g.setColour(mOverlayColour);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
