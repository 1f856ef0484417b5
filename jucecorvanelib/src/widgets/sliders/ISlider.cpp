// The slider's construction, its value model and writes, and the hooks
// composed from the view and its features.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/mapping/ValueFormatting.h"
#include "basictools/stl/CLocaleNumbers.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Features and the view answer NaN or -1 to pass on a drag. A displayed value of exactly -1
// therefore cannot be given as an answer.
bool IsNoDraggedValue(float v)
{
    return std::isnan(v) || v == -1.0f;
}
} // namespace

ISlider::ISlider(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      ISliderAttribute(settings),
      mResetTimer(*this),
      mHoverTimer(*this)
{
    SetClickOnMouseDown(true);
    // A first entry without a controller is reported by the first model
    // update, which names the entry.
    if (GetParamCount() != 0 && GetParam(0).controller != nullptr)
    {
        // With its own mapping in use the slider keeps mMapping from the settings. The starting
        // value is stored as displayed, after any reversal, whereas the fine remainder comes from
        // the parameter's own value.
        IParameterController& main = GetParameterController(GetMainParamId());
        if (!mUseOwnMapping)
            mMapping = main.GetMapping();
        mGuiOldValueNormalized = GetDisplayedValue(GetMainParamId());
        mFineResidual = mMapping.GetFineRemainder(mMapping.NormalizedToPlain(main.GetValue()));
    }
    RegisterSliderSignalsAndSlots();
    // Has to follow the copy of the controller's mapping, which would overwrite these precisions.
    // -1 means not set, and a missing fine precision falls back to the main one.
    if (mMappingPrecision != -1)
        mMapping.SetPrecisions(mMappingPrecision,
                               mMappingPrecisionFinetune != -1 ? mMappingPrecisionFinetune : mMappingPrecision);
    if (mAutomaticResetMs != -1)
        mResetTimer.mDuration = mAutomaticResetMs;
}

ISlider::~ISlider()
{
    // The timers stop before the features go, so no callback can run against a slider that is
    // partly torn down.
    mResetTimer.stopTimer();
    mHoverTimer.stopTimer();
    ReleaseFeatures();
}

void ISlider::ReleaseFeatures()
{
    // Destroys the features in reverse order of adding, an order that clearing a vector does not
    // promise.
    while (!mFeatures.empty())
        mFeatures.pop_back();
}

void ISlider::LogHandlerFailure(const char* handler, const std::exception& e) const
{
    CLOG("gui", CLog::kError, "[ISlider] ", getName().toStdString(), ": ", handler, " failed: ", e.what());
}

void ISlider::AddFeature(std::unique_ptr<SliderFeature> feature)
{
    // The back pointer is set before the feature joins the list, so a listed feature can reach its
    // slider. The order of adding matters: the drag, wheel and mouse hooks take the first answer,
    // the popup position the last.
    feature->mSlider = this;
    mFeatures.push_back(std::move(feature));
}

const AttributesDescription& ISlider::GetAttributesDescription() const
{
    return mComposedDescription != nullptr ? *mComposedDescription : GetViewAttributesDescription();
}

const AttributesDescription& ISlider::GetViewAttributesDescription() const
{
    return SliderAttributesDescription();
}

void ISlider::UpdateAfterChildrenLoading()
{
    UpdateViewFromModel(GetMainParamId());
    // The height after loading becomes the reference for GetZoom, which therefore starts at 1.
    mInitialHeight = getHeight();
}

int ISlider::GetMainParamId() const
{
    return GetParamCount() == 0 ? -1 : GetParam(0).paramId;
}

int ISlider::GetPaintedParamId() const
{
    const auto index = static_cast<std::size_t>(mParamIdxToPaint);
    // A negative or too large index falls back to the main parameter. The sign is tested
    // separately because the cast turns a negative index into a huge one.
    return mParamIdxToPaint < 0 || index >= GetParamCount() ? GetMainParamId() : GetParam(index).paramId;
}

float ISlider::GetDisplayedValue(int paramId) const
{
    const float p = GetParameterController(paramId).GetValue();
    // Reversal exists only between parameter and display: a parameter at 0.25 is shown at 0.75,
    // and writes turn it back the same way.
    return mReverse ? 1.0f - p : p;
}

const WrapperLib::ParamValueMapping& ISlider::GetMappingFor(int paramId, bool useOwnMapping) const
{
    // The slider's own mapping needs both the caller's consent and the setting; otherwise the
    // parameter's controller supplies it.
    return useOwnMapping && mUseOwnMapping ? mMapping : GetParameterController(paramId).GetMapping();
}

float ISlider::GetZoom() const
{
    // The current height relative to the one after loading: 60 over 40 gives 1.5. A reference
    // height of 0 yields 1 instead of a division by zero.
    return mInitialHeight == 0 ? 1.0f : static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight);
}

bool ISlider::IsDisabledForMouse() const
{
    return IsDisabled() && !GetReactWhenDisabled();
}

bool ISlider::IsBeingAssigned(int paramId)
{
    return GetParamCount() != 0 && GetMidiAssignable(paramId).IsBeingAssigned();
}

bool ISlider::MayQuantise(int paramId) const
{
    // Main limits rounding to the painted parameter and Features to the others, while an unlisted
    // value rounds both.
    switch (static_cast<SnapToPrecision>(mSnapToPrecision))
    {
    case SnapToPrecision::None:
        return false;
    case SnapToPrecision::Main:
        return paramId == GetPaintedParamId();
    case SnapToPrecision::Features:
        return paramId != GetPaintedParamId();
    default:
        return true;
    }
}

// Turns a displayed value into the parameter's, snaps it to an item or to the display precision,
// writes it and then emits the signals. The result is the value really stored, in displayed form,
// so it can differ from the argument.
float ISlider::SetValueFromGui(float displayed, int paramId, const WrapperLib::ParamValueMapping& mapping,
                               bool fine)
{
    float p = mReverse ? 1.0f - displayed : displayed;
    const int n = GetNbDiscreteValues(paramId);
    if (n > 0)
    {
        const int index = static_cast<int>(WrapperLib::ItemIndexFromNormalized(p, static_cast<std::size_t>(n)));
        // Items are spread evenly over 0 to 1: index 3 of five is stored as 3 / 4 = 0.75. A single
        // item is stored as 0, which avoids dividing by zero.
        p = n == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
        // Goes out before the controller is written, unlike the signals at the end.
        EmitDiscreteValueChanged(index);
    }
    else if (mapping.GetDisplayPrecision() != -1 && MayQuantise(paramId))
    {
        const float plain = mapping.NormalizedToPlain(p);
        // Rounds by printing and parsing again, so the stored value agrees with the text shown.
        // Both precisions count in plain units, hence the conversion there and back.
        float q = StrtofC(WrapperLib::FormatFloatWithPrecision(plain, mapping.GetDisplayPrecision()).c_str(), nullptr);
        // A fine write rounds to the finer precision and carries its own detail. A coarse write
        // adds the kept remainder back, so an earlier fine adjustment survives: 1.25 with a
        // remainder of 0.003 becomes 1.253.
        if (fine)
            q = StrtofC(WrapperLib::FormatFloatWithPrecision(plain, mapping.GetFineTunePrecision()).c_str(), nullptr);
        else if (mFineResidual != 0.0f)
            q += mFineResidual;
        p = mapping.PlainToNormalized(q);
    }
    // The controller comes first, so the listeners below run after the write. They receive the
    // snapped value in the parameter's direction, not the reversed one.
    GetParameterController(paramId).OnGuiValueChanged(p, true);
    mValueScaledChanged(static_cast<double>(paramId), static_cast<double>(mapping.NormalizedToPlain(p)));
    EmitValueChanged(p);
    EmitValueChangedWithParamId(paramId, p);
    return mReverse ? 1.0f - p : p;
}

float ISlider::SetValueFor(float displayed, int paramId, bool useOwnMapping, bool fine)
{
    return SetValueFromGui(displayed, paramId, GetMappingFor(paramId, useOwnMapping), fine);
}

float ISlider::SetMainValue(float displayed)
{
    return SetValueFor(displayed, GetMainParamId(), true, false);
}

float ISlider::SetValueByDelta(float displayed, int paramId)
{
    // -1 stands for the main parameter. The zero delta lets features and view adjust the value as
    // they would in a drag, and if none answers it passes unchanged.
    const int id = paramId == -1 ? GetMainParamId() : paramId;
    return SetValueFor(ComposedComputeDraggedValue(displayed, 0.0f, id).value, id, true, false);
}

float ISlider::RemainderOf(int paramId, float displayed) const
{
    // A reversed slider takes the remainder from the parameter's own value,
    // the value SetValueFromGui adds it to.
    const float p = mReverse ? 1.0f - displayed : displayed;
    const WrapperLib::ParamValueMapping& mapping = GetMappingFor(paramId, true);
    return mapping.GetFineRemainder(mapping.NormalizedToPlain(p));
}

// -- Composed hooks -------------------------------------------------------------

bool ISlider::ComposedHandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    // The first handler that returns true ends the search. paramId is passed by reference, so a
    // handler can redirect the event to another parameter.
    if (FeaturesHandleMouse())
        for (const auto& feature : mFeatures)
            if (feature->HandleMouseEvent(kind, event, paramId))
                return true;
    return HandleMouseEvent(kind, event, paramId);
}

bool ISlider::ComposedHandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel,
                                       int& paramId)
{
    // Features see the wheel before the view does, whatever FeaturesHandleMouse says.
    for (const auto& feature : mFeatures)
        if (feature->HandleMouseWheel(event, wheel, paramId))
            return true;
    return HandleMouseWheel(event, wheel, paramId);
}

float ISlider::ComposedGetDragSensitivity(const juce::MouseEvent& event, int paramId)
{
    for (const auto& feature : mFeatures)
    {
        const float s = feature->GetDragSensitivity(event, paramId);
        if (!std::isnan(s) && s != kNoOpinionSensitivity)
            return s;
    }
    const float s = GetDragSensitivity(event, paramId);
    // A NaN from the view becomes the constant, so callers have one value to test for.
    return std::isnan(s) ? kNoOpinionSensitivity : s;
}

DraggedValue ISlider::ComposedComputeDraggedValue(float base, float delta, int paramId)
{
    for (const auto& feature : mFeatures)
    {
        const DraggedValue answer = feature->ComputeDraggedValue(base, delta, paramId);
        if (!IsNoDraggedValue(answer.value))
            return answer;
    }
    const DraggedValue answer = ComputeDraggedValue(base, delta, paramId);
    // With no answer the drag is linear, base plus delta. The sum is not limited here: 0.9 and 0.2
    // give 1.1.
    return IsNoDraggedValue(answer.value) ? DraggedValue{base + delta, false} : answer;
}

juce::Point<int> ISlider::GetPopupPosition() const
{
    juce::Point<int> position{SliderFeature::kNoPosition, SliderFeature::kNoPosition};
    for (const auto& feature : mFeatures)
    {
        const juce::Point<int> answer = feature->GetPopupPosition();
        // One coordinate set is enough to count as an answer, and a later feature replaces an
        // earlier one. SmartComponent decides only when none has a position.
        if (answer.x != SliderFeature::kNoPosition || answer.y != SliderFeature::kNoPosition)
            position = answer;
    }
    if (position.x != SliderFeature::kNoPosition || position.y != SliderFeature::kNoPosition)
        return position;
    return SmartComponent::GetPopupPosition();
}

void ISlider::Draw(juce::Graphics& g)
{
    // Mode 1 leaves out the view alone; the features still paint, later ones over earlier ones.
    if (mDisplayMode != 1)
        DrawView(g);
    for (const auto& feature : mFeatures)
        feature->Draw(g);
}

bool ISlider::hitTest(int x, int y)
{
    // "alpha-hit-test" false: the whole bounds take the mouse.
    if (GetIgnoreAlphaHit())
        return true;
    // Every test runs: a feature's test may track the pointer.
    bool hit = ViewHitTest(x, y);
    for (const auto& feature : mFeatures)
        hit = feature->HitTest(x, y) && hit;
    return hit;
}

juce::Rectangle<float> ISlider::GetValueMarkerBounds(float value, float size) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The marker's whole size stays inside the slider: at width 100, size 10 and value 0.5 it
    // starts at 45. Vertically 1 is at the top, and any other orientation value gives an empty
    // rectangle.
    if (mHorizontal == 1)
        return {(w - size) * value, 0.0f, size, h};
    if (mHorizontal == 0)
        return {0.0f, (h - size) * (1.0f - value), w, size};
    return {};
}

juce::Rectangle<float> ISlider::GetValueRectangle(float value, float thickness) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // Offers two cases only, so it never returns an empty default. At height 100, thickness 10 and
    // value 0.25 the top lies at 90 × 0.75 = 67.5.
    if (IsVertical())
        return {0.0f, (h - thickness) * (1.0f - value), w, thickness};
    return {(w - thickness) * value, 0.0f, thickness, h};
}

// -- Parameter binding ----------------------------------------------------------

void ISlider::SetParamIdxToPaint(std::int64_t index)
{
    mParamIdxToPaint = index;
    // The newly painted parameter may hold another value, so the view is compared with it at once
    // instead of at the next change.
    UpdateViewFromModel(GetPaintedParamId());
}

void ISlider::UpdateViewFromModel(int paramId)
{
    // The view ignores parameters it does not paint, but the features hear of each one, because
    // they may show a different parameter.
    UpdateViewStep(paramId);
    for (const auto& feature : mFeatures)
        feature->UpdateViewFromModel(paramId);
}

void ISlider::UpdateViewStep(int paramId)
{
    if (paramId != GetPaintedParamId())
        return;
    const auto painted = static_cast<std::size_t>(std::max<std::int64_t>(mParamIdxToPaint, 0));
    if (painted < GetParamCount())
        GetParameterControllerAt(painted); // names the entry when it has no controller
    const float d = GetDisplayedValue(paramId);
    // Only a changed displayed value moves or repaints the slider. The value is remembered even
    // when repainting is turned off, so the same value does not move it again.
    if (d != mPaintedValue)
    {
        MoveInParent();
        mPaintedValue = d;
        if (mRepaintOnValueChange)
            Repaint();
    }
}

void ISlider::MoveInParent()
{
    juce::Component* parent = getParentComponent();
    if (!mMoveInParent || parent == nullptr)
        return;
    const float v = GetParameterController(GetPaintedParamId()).GetValue();
    juce::Rectangle<int> bounds = getBounds();
    // The slider travels over the space its parent leaves free: in a 300 px parent a 100 px slider
    // at 0.25 gets x 50, or y 150 when vertical, where larger values lie higher. Fractions are cut
    // off.
    if (IsVertical())
        bounds.setY(static_cast<int>(static_cast<float>(parent->getHeight() - getHeight()) * (1.0f - v)));
    else
        bounds.setX(static_cast<int>(static_cast<float>(parent->getWidth() - getWidth()) * v));
    if (bounds == getBounds())
        return;
    setBounds(bounds);
    if (auto* smartParent = dynamic_cast<SmartComponent*>(parent))
        smartParent->UpdateChildRelativeBounds(this, bounds.getX(), bounds.getY(), bounds.getWidth(),
                                               bounds.getHeight());
}

void ISlider::SetGhostValue(int paramId, float value)
{
    // Stored first, so a feature that reads the slider while being notified finds the new ghost
    // value.
    mGhostValue = value;
    for (const auto& feature : mFeatures)
        feature->OnGhostValue(paramId, value);
}

void ISlider::SetParamIdAt(int index, int paramId)
{
    OnControllerChanged(index, paramId);
}

void ISlider::OnControllerChanged(int listIndex, int paramId)
{
    // An unbound entry has no mapping to take over.
    if (listIndex == mParamIdxToPaint && paramId != -1)
        mMapping = GetParameterController(paramId).GetMapping();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
