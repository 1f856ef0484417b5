/*
 * Shows a polyphonic step pattern with one slider for each step and voice, and keeps the sliders
 * in line with the bound parameters. The constructor checks the parameters and sizes the note
 * grids; UpdateAfterChildrenLoading must follow once the child sliders exist, to collect them and
 * listen to them. Parameter changes arrive in UpdateViewFromModel, which turns a parameter
 * position into a slider index for UpdateSlider. Clicks change the selection in mSelected, and
 * mouse events on one slider are repeated on the other selected ones. Sliders lie step by step, at
 * step × voices + voice.
 */
#include "jucecorvanelib/src/widgets/zerodRoll/VelocityRollWithFloatParams.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ISlider;
using DeclarativeUI::SmartComponent;

namespace
{
// One row for each pitch from 0 to 127, the range in which UpdateSlider shows a note.
constexpr std::uint32_t kVelocityRows = 128;


/** Sets a style attribute the slider has; sliders without it keep their look. */
void SetSliderStyle(ISlider& slider, const char* name, const AttributeValue& value)
{
    if (const AttributeDescriptor* descriptor = slider.GetAttributesDescription().Find(name))
        if (descriptor->setter)
            descriptor->setter(slider, value);
}
} // namespace

// The base class needs the parameter titles before mLayout exists, so a temporary layout with the
// same steps and voices supplies them. Both must be built from the same numbers, because positions
// in ids are later computed with mLayout.
VelocityRollWithFloatParams::VelocityRollWithFloatParams(const std::string& name,
                                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                                         const DeclarativeUI::ParamListInfo& info, std::uint32_t steps,
                                                         std::uint32_t voices, bool edit)
    : ZerodRoll(VariantTag{}, name, generator, info.AddExpectedNames(VoiceTitleLayout(steps, voices).Titles()),
                kVelocityRows, steps, edit),
      ISmartComponentListener(name),
      mVoices(voices),
      mLayout(steps, voices)
{
    // Every title from 0 up to and including kOnOff has to be bound; the first one that is not
    // ends the construction with an exception.
    for (int title = 0; title <= kOnOff; ++title)
        if (!IsBound(title))
            CORVANE_THROW("Velocity Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                          "PositionPointerInStep, Pitch_Sx, Length_Sx, and Velocity_Sx");
    // The pair -1, -1 clears the selection; any other pair is added to it, so calls in a row
    // select several notes.
    RegisterSlot<void(int, int)>("SetEditedNote", [this](int step, int voice) {
        if (step == -1 && voice == -1)
            DeselectAllSliders();
        else
            SelectSlider(step, voice);
    });
    mNotes.Resize(kVelocityRows, steps, 0.0f);
    mParam1.Resize(kVelocityRows, steps, 1.0f);
    mParam2.Resize(kVelocityRows, steps, 0.8f);
    mTrackLengthTitle = mLayout.trackLength;
    mOnOffTitle = mLayout.onOff;
    InitTracksAndSignals();
    RegisterSignal("CurentNoteChanged", &mNoteChanged);
    settings.maxStepsPerColumn = static_cast<int>(voices);
}

// Entries can be null here, because UpdateAfterChildrenLoading fills the list with null first and
// throws at the first slider it cannot find.
VelocityRollWithFloatParams::~VelocityRollWithFloatParams()
{
    for (ISlider* slider : mSliders)
        if (slider != nullptr)
            slider->RemoveListener(this);
}

std::unique_ptr<VelocityRollWithFloatParams> VelocityRollWithFloatParams::Create(XmlNode& node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const VoiceRollElement element = ReadVoiceRollElement(node, name, context);
    auto roll = std::make_unique<VelocityRollWithFloatParams>(name, &builder, element.info, element.steps,
                                                              element.voices, element.edit);
    const XmlNode* style = element.style;
    roll->ReadZerodRollAttributes(node, style, context);
    return roll;
}

// Finds the sliders by name: in a roll called R, step 2 and voice 1 belong to R_Slider_S2_I1.
// Every combination must exist.
void VelocityRollWithFloatParams::UpdateAfterChildrenLoading()
{
    mSliders.assign(static_cast<std::size_t>(mSteps) * mVoices, nullptr);
    const std::string name = getName().toStdString();
    for (std::uint32_t i = 0; i < mSteps; ++i)
        for (std::uint32_t j = 0; j < mVoices; ++j)
        {
            auto* slider = dynamic_cast<ISlider*>(FindChildRecursive(
                name + "_Slider_S" + std::to_string(i) + "_I" + std::to_string(j), true));
            if (slider == nullptr)
                CORVANE_THROW("Missing sliders");
            mSliders[static_cast<std::size_t>(i) * mVoices + j] = slider;
        }
    // Listening starts only after all sliders were found, so a throw above leaves none registered.
    for (ISlider* slider : mSliders)
        slider->AddListener(this);
}

void VelocityRollWithFloatParams::UpdateChildrenBounds()
{
    // The base class goes first; UpdateSlider then sets only the width and keeps the position and
    // height it finds.
    ZerodRoll::UpdateChildrenBounds();
    for (int index = 0; index < static_cast<int>(mSliders.size()); ++index)
        UpdateSlider(index);
}

ISlider* VelocityRollWithFloatParams::GetSlider(int step, int voice) const
{
    // Step and voice are checked separately, because a voice out of range could still give a valid
    // index: with 4 voices, step 0 and voice 5 would land on step 1, voice 1.
    if (step < 0 || voice < 0 || step >= static_cast<int>(mSteps) || voice >= static_cast<int>(mVoices))
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(step) * mVoices + static_cast<std::size_t>(voice);
    // The list is empty until the children are loaded, so even a valid pair may have no slider
    // yet.
    return index < mSliders.size() ? mSliders[index] : nullptr;
}

float VelocityRollWithFloatParams::ValueAt(int position) const
{
    // A position without a parameter has the id -1 and no controller to ask, so it reads as 0.
    return ids[GridIndex(position)] == -1 ? 0.0f : ControllerAt(position).GetValue();
}

void VelocityRollWithFloatParams::UpdateSlider(int index)
{
    if (index < 0 || mVoices == 0 || index >= static_cast<int>(mSliders.size()) || mSliders[GridIndex(index)] == nullptr)
        return;
    ISlider& slider = *mSliders[GridIndex(index)];
    // Reverses the storage order: with 4 voices, index 9 is step 2, voice 1.
    const int step = index / static_cast<int>(mVoices);
    const int voice = index % static_cast<int>(mVoices);
    // An unbound pitch means the voice plays nothing.
    const int pitchTitle = mLayout.Pitch(step, voice);
    // INT_MAX fails the comparison with 127 below, so an unbound voice is hidden in the same way
    // as a pitch above the range.
    const int pitch = ids[GridIndex(pitchTitle)] == -1 ? INT_MAX : ControllerAt(pitchTitle).GetDiscreteIndex();
    if (pitch <= 127 && ValueAt(mLayout.StepState(step)) != 0.0f)
    {
        slider.Show();
        SetSliderStyle(slider, "fader-color", AttributeValue(GetNoteColour(ValueAt(mLayout.Velocity(step, voice)))));
        const int lengthTitle = mLayout.Length(step, voice);
        // The length counts in half steps and starts at one. In a roll 800 wide with 16 steps,
        // index 1 gives 2 × 0.5 × 50 = 50 pixels, a whole step; an unbound length counts as index
        // 0 and gives 25.
        const int m = ids[GridIndex(lengthTitle)] == -1 ? 0 : ControllerAt(lengthTitle).GetDiscreteIndex();
        const int width = mSteps == 0 ? 0
                                      : static_cast<int>(static_cast<float>(m + 1) * 0.5f *
                                                         static_cast<float>(getWidth()) / static_cast<float>(mSteps));
        slider.setBounds(slider.getX(), slider.getY(), width, slider.getHeight());
    }
    else
        slider.Hide();
}

void VelocityRollWithFloatParams::UpdateViewFromModel(int paramId)
{
    // -1 means there is nothing to show for this id; kSharedTitleDone means the shared code has
    // dealt with it and only the repaint is left.
    const int p = UpdateSharedVoiceTitle(paramId);
    if (p == -1)
        return;
    if (p != kSharedTitleDone)
    {
        // The bases are tested from the highest down, so the lower bound of each range is enough.
        // For velocity, length and pitch the distance from the base is the slider index itself.
        if (p >= mLayout.stateBase)
            UpdateSlider((p - mLayout.stateBase) * static_cast<int>(mVoices));
        else if (p >= mLayout.velocityBase)
            UpdateSlider(p - mLayout.velocityBase);
        else if (p >= mLayout.lengthBase)
            UpdateSlider(p - mLayout.lengthBase);
        else
            UpdateSlider(p - mLayout.pitchBase);
    }
    Repaint();
}

void VelocityRollWithFloatParams::WriteParameters()
{
    WriteTrackLength(mLayout.trackLength, false);
}

juce::Colour VelocityRollWithFloatParams::GetNoteColour(float value) const
{
    return ZerodRollWithFloatParams::VelocityColour(settings.steps, value);
}

// Adds to the selection without clearing it; callers wanting a single note call DeselectAllSliders
// first. A pair without a slider is ignored.
void VelocityRollWithFloatParams::SelectSlider(int step, int voice)
{
    ISlider* slider = GetSlider(step, voice);
    if (slider == nullptr)
        return;
    SetSliderStyle(*slider, "fader-border-color", AttributeValue(settings.editedNote));
    SetSliderStyle(*slider, "fader-border-thickness", AttributeValue(2.0));
    // Brings the note above its overlapping neighbours; false leaves the keyboard focus where it
    // is.
    slider->toFront(false);
    mSelected.emplace_back(step, voice);
}

void VelocityRollWithFloatParams::DeselectAllSliders()
{
    for (const auto& pair : mSelected)
        if (ISlider* slider = GetSlider(pair.first, pair.second))
        {
            // Only the thickness is reset; the border colour can stay, because it is set again
            // with the next selection.
            SetSliderStyle(*slider, "fader-border-thickness", AttributeValue(0.0));
            slider->Repaint();
        }
    mSelected.clear();
}

int VelocityRollWithFloatParams::IndexOf(const SmartComponent* component) const
{
    const auto found = std::find(mSliders.begin(), mSliders.end(), component);
    return found == mSliders.end() ? -1 : static_cast<int>(found - mSliders.begin());
}

void VelocityRollWithFloatParams::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const int k = IndexOf(component);
    if (k < 0 || mVoices == 0)
        return;
    const std::pair<int, int> pair{k / static_cast<int>(mVoices), k % static_cast<int>(mVoices)};
    // A click on a note already selected keeps the whole selection, so a group stays together.
    if (std::find(mSelected.begin(), mSelected.end(), pair) != mSelected.end())
        return;
    // Receivers are first told to clear with -1, -1 and then get the new note, the same protocol
    // the SetEditedNote slot understands.
    mNoteChanged(-1, -1);
    mNoteChanged(pair.first, pair.second);
    DeselectAllSliders();
    SelectSlider(pair.first, pair.second);
}

// Repeats a press, drag or release on the other selected sliders. A press records one point for
// each of them in mPressPoints, and drags and releases reuse these points by their order in
// mSelected.
void VelocityRollWithFloatParams::ForwardEvent(ForwardKind kind, SmartComponent* component, const juce::MouseEvent& e)
{
    // The forwarded events can come back through the listener methods; without the flag they would
    // be forwarded again without end.
    if (mForwarding || IndexOf(component) < 0)
        return;
    mForwarding = true;
    // Cleared however the forwarded handlers leave.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mForwarding};
    if (kind == ForwardKind::Down)
        mPressPoints.clear();
    std::size_t i = 0;
    // Only the distance moved since the press is used, in whole pixels, so it holds for any slider
    // whatever its own position.
    const juce::Point<float> offset(std::round(e.position.x - e.mouseDownPosition.x),
                                    std::round(e.position.y - e.mouseDownPosition.y));
    for (const auto& pair : mSelected)
    {
        ISlider* other = GetSlider(pair.first, pair.second);
        if (other == nullptr || other == component)
            continue;
        if (kind == ForwardKind::Down)
        {
            // Each slider is pressed at the centre of its own value rectangle, as if grabbed
            // there, so the notes move together from their different values. A reversed slider is
            // drawn from the other end, so 0.25 is looked up at 0.75.
            float v = other->GetParameterControllerAt(0).GetValue();
            if (other->mReverse)
                v = 1.0f - v;
            mPressPoints.push_back(other->GetValueRectangle(v, 2.0f).getCentre());
        }
        // Without a recorded press there is no start to measure from, as when a slider joined the
        // selection after the press.
        if (i >= mPressPoints.size())
            break;
        const juce::Point<float> press = mPressPoints[i++];
        // A press at (50, 20) dragged by (0, -7.6) arrives at (50, 12), since the offset was
        // rounded to -8.
        const juce::Point<float> at = kind == ForwardKind::Down ? press : press + offset;
        const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(
            DeclarativeUI::MouseState{at.x, at.y, other, press.x, press.y, e.mods.getRawFlags()});
        if (kind == ForwardKind::Down)
            other->mouseDown(event);
        else if (kind == ForwardKind::Drag)
            other->mouseDrag(event);
        else
            other->mouseUp(event);
    }
}

void VelocityRollWithFloatParams::onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& e)
{
    ForwardEvent(ForwardKind::Down, component, e);
}

void VelocityRollWithFloatParams::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& e)
{
    ForwardEvent(ForwardKind::Up, component, e);
}

void VelocityRollWithFloatParams::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    ForwardEvent(ForwardKind::Drag, component, e);
}

} // namespace Corvane::JuceCorvaneLib
