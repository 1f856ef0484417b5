/*
 * Lets a sequencer treat two slider classes alike: Of casts a component once, and each later call
 * branches on which pointer that cast filled. At most one of the two slider pointers is set. The
 * other methods test only mISlider and take mSlider for granted otherwise, so callers must check
 * IsValid before using them.
 */
#include "jucecorvanelib/src/widgets/rack/StepSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

StepSlider StepSlider::Of(DeclarativeUI::SmartComponent* component)
{
    StepSlider step;
    step.mISlider = dynamic_cast<DeclarativeUI::ISlider*>(component);
    // The composed kind wins: the second cast runs only when the first fails, which keeps the two
    // pointers exclusive.
    step.mSlider = step.mISlider == nullptr ? dynamic_cast<Slider*>(component) : nullptr;
    if (step.mISlider != nullptr || step.mSlider != nullptr)
        step.mComponent = component;
    return step;
}

void StepSlider::SetOwnDrag(bool own) const
{
    if (mISlider != nullptr)
    {
        // The two flags move in opposite directions: handing the drag back to the slider also
        // restores its unbounded drag.
        mISlider->mDragDisabled = !own;
        mISlider->mUnboundedDrag = own;
    }
    else
    {
        mSlider->SetDragDisabled(!own);
        mSlider->SetUnboundedDrag(own);
    }
}

float StepSlider::GetValue() const
{
    return mISlider != nullptr ? mISlider->GetDisplayedValue(mISlider->GetPaintedParamId())
                               : mSlider->GetDisplayValue();
}

void StepSlider::SetValue(float v) const
{
    // A pointer above the step can ask for 1.3, which is written as 1.0.
    const float limited = std::clamp(v, 0.0f, 1.0f);
    if (mISlider != nullptr)
    {
        const int id = mISlider->GetPaintedParamId();
        mISlider->SetValueFromGui(limited, id, mISlider->GetMappingFor(id, mISlider->mUseOwnMapping), false);
    }
    else
        mSlider->SetValue(limited);
}

void StepSlider::BeginGesture() const
{
    if (mISlider != nullptr)
        mISlider->GetParameterController(mISlider->GetPaintedParamId()).BeginEdit();
    else
        mSlider->BeginGestureFromContainer();
}

void StepSlider::EndGesture() const
{
    if (mISlider != nullptr)
        mISlider->GetParameterController(mISlider->GetPaintedParamId()).EndEdit();
    else
        mSlider->EndGestureFromContainer();
}

} // namespace Corvane::JuceCorvaneLib
