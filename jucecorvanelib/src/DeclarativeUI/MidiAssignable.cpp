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

} // namespace Corvane::JuceCorvaneLib
