/*
 * Keeps twelve note buttons, optional weight bars and a scale parameter in step with each other.
 * UpdateViewFromModel carries parameter changes to the children, while the click and drag handlers
 * carry edits back through WriteScaleData. mNoteFlags and mWeights hold the user's own scale apart
 * from what the children show, so a built-in scale can be displayed without overwriting it.
 * Without a preset parameter an edit changes a single note flag; with one, a click copies the
 * state of all the children into the custom scale. UpdateAfterChildrenLoading has to find the
 * children before edits can reach the handlers.
 */
#include "jucecorvanelib/src/widgets/editors/Scales.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBarDescendants.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ScaleRecord;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SoftBar;
using DeclarativeUI::WidgetFamilyTables;

namespace
{
// Six weight positions spread over 0 to 1: position 0 shows as 0, position 5 as 1.
constexpr float kWeightStep = 0.2f;
// The largest 12-bit mask, 4095, maps to the normalised value 1.
constexpr float kMaskToValue = 1.0f / 4095.0f;
} // namespace

Scales::Scales(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               DeclarativeUI::ParamListInfo info, std::vector<std::string> usableScaleNames)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info.AddScalesExpectedNames())
{
    if (ids[kScaleData] == -1)
        CORVANE_THROW(name + ": Missing required parameter user-scale-data.");
    if (GetParameterController(ids[kScaleData]).GetNbItems() != kMaskValues)
        CORVANE_THROW("[Scales] : ScaleData parameter has not a valid size.");
    mNoteFlags.fill(1);
    mWeights.fill(0);
    // Without a preset parameter mUsableScales stays empty and the given names are not looked at.
    if (!HasPreset())
        return;
    // The preset's index is used directly as a position in mUsableScales, so the order of the
    // names matters. For the items Major, Minor, Custom the list holds two scales, and index 2
    // falls past its end, which stands for the custom scale.
    if (usableScaleNames.empty())
        for (const std::string& item : GetParameterController(ids[kScalePreset]).GetItems())
            if (item != "Custom")
                usableScaleNames.push_back(item);
    for (const std::string& scaleName : usableScaleNames)
    {
        const ScaleRecord* scale = WidgetFamilyTables::FindScale(scaleName);
        if (scale == nullptr)
            CORVANE_THROW("[Scales] : Scale " + scaleName + " does not exist");
        mUsableScales.push_back(*scale);
    }
}

std::unique_ptr<Scales> Scales::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    // The node alone: a style never names the scales of one editor.
    std::vector<std::string> names = context.GetListAttribute("scales-to-use", &node, nullptr, ",");
    return std::make_unique<Scales>(name, &builder, std::move(info), std::move(names));
}

void Scales::UpdateAfterChildrenLoading()
{
    const std::string own = getName().toStdString();
    const auto& noteNames = WidgetFamilyTables::GetNoteNames();
    for (std::size_t note = 0; note < kNotes; ++note)
    {
        // Buttons are found by name: the editor's own name, an underscore and the note name. A
        // missing child and one of another type both end in the same exception.
        const std::string childName = own + "_" + noteNames[note];
        auto* button = dynamic_cast<ButtonBase*>(FindChildRecursive(childName, true));
        if (button == nullptr)
            CORVANE_THROW("[Scales] : component " + childName + " is not a button.");
        mNoteButtons[note] = button;
        button->AddListener(this);
    }
    mWeightSliders.clear();
    DeclarativeUI::CollectSoftBarDescendants(*this, mWeightSliders);
    if (!mWeightSliders.empty())
    {
        // Weight bars are all or nothing. Their position in this list is also the index into
        // mWeights and into a scale record's weights, so the order in which they are collected
        // matters.
        if (mWeightSliders.size() != kNotes)
            CORVANE_THROW("[Scales] : if using weights, 12 weight sliders must be defined");
        for (SoftBar* bar : mWeightSliders)
        {
            const int paramId = bar->GetMainParamId();
            if (paramId == -1 || !bar->IsParamStepped(paramId) || bar->GetNbDiscreteValues(paramId) != kWeightValues)
                CORVANE_THROW("[Scales] : weights sliders must use a discrete parameter with " +
                              std::to_string(kWeightValues) + " values");
            bar->AddListener(this);
        }
    }
    // The listeners are in place and the pointers filled, so the buttons can now take their first
    // state from the parameter.
    UpdateViewFromModel(ids[kScaleData]);
}

bool Scales::PresetSelectsUsableScale() const
{
    if (!HasPreset())
        return false;
    const int index = GetParameterController(ids[kScalePreset]).GetDiscreteIndex();
    return index >= 0 && static_cast<std::size_t>(index) < mUsableScales.size();
}

// Slots are null until the children are loaded and again after one is deleted, hence the check on
// each.
void Scales::SetButtonsFromFlags(int firstNote)
{
    for (int note = firstNote; note < kNotes; ++note)
        if (ButtonBase* button = mNoteButtons[static_cast<std::size_t>(note)])
            button->SetToggleState(mNoteFlags[static_cast<std::size_t>(note)] != 0);
}

void Scales::SetWeightSlider(std::size_t index, float displayed)
{
    if (index < mWeightSliders.size())
        mWeightSliders[index]->SetMainValue(displayed);
}

void Scales::UpdateViewFromModel(int paramId)
{
    if (paramId != -1 && paramId == ids[kScaleData])
    {
        // Bit n of the index is note n. Index 2741 is 1 + 4 + 16 + 32 + 128 + 512 + 2048, which
        // turns on notes 0, 2, 4, 5, 7, 9 and 11.
        const auto mask = static_cast<std::uint32_t>(GetParameterController(paramId).GetDiscreteIndex());
        // The root always belongs to the scale.
        mNoteFlags[0] = 1;
        if (mNoteButtons[0] != nullptr)
            mNoteButtons[0]->SetToggleState(true);
        for (std::size_t note = 1; note < kNotes; ++note)
            mNoteFlags[note] = static_cast<std::uint8_t>((mask >> note) & 1u);
        // While a built-in scale is selected the buttons show that scale, so the flags are updated
        // without being displayed.
        if (!PresetSelectsUsableScale())
            SetButtonsFromFlags(1);
    }
    else if (paramId != -1 && paramId == ids[kScalePreset])
    {
        const IParameterController& preset = GetParameterController(paramId);
        const int index = preset.GetDiscreteIndex();
        if (index >= 0 && static_cast<std::size_t>(index) < mUsableScales.size())
        {
            const ScaleRecord& scale = mUsableScales[static_cast<std::size_t>(index)];
            // Only the buttons change here. mNoteFlags is left alone so the custom notes can come
            // back when the preset returns to custom.
            for (std::size_t note = 0; note < kNotes; ++note)
                if (ButtonBase* button = mNoteButtons[note])
                    button->SetToggleState(((scale.mask >> note) & 1u) != 0);
            // Weights in a scale record start at 1: a weight of 3 is position 2 and shows as 0.4.
            for (std::size_t j = 0; j < mWeightSliders.size(); ++j)
                SetWeightSlider(j, static_cast<float>(scale.weights[j] - 1) * kWeightStep);
        }
        else
        {
            SetButtonsFromFlags(0);
            // mWeights changes only through clicks and drags, so during a preset load it is not
            // pushed into the bars.
            if (!preset.IsPresetLoading())
                for (std::size_t j = 0; j < mWeightSliders.size(); ++j)
                    SetWeightSlider(j, static_cast<float>(mWeights[j]) * kWeightStep);
        }
    }
    Repaint();
}

std::uint8_t Scales::WeightOf(const SoftBar& bar)
{
    const int paramId = bar.GetMainParamId();
    float value = bar.GetParameterController(paramId).GetValue();
    // A reversed bar holds the mirrored value: 0.2 stands for 0.8, which is position 4.
    if (bar.mReverse)
        value = 1.0f - value;
    // Truncation sorts the value into six equal bands: 0.4 gives 2.4 and so position 2. A value of
    // 1 gives 6, which the clamp brings back to 5.
    const int weight = static_cast<int>(value * static_cast<float>(kWeightValues));
    return static_cast<std::uint8_t>(std::clamp(weight, 0, kWeightValues - 1));
}

int Scales::NoteIndexOf(const SmartComponent* component) const
{
    for (std::size_t note = 0; note < kNotes; ++note)
        if (component != nullptr && static_cast<const SmartComponent*>(mNoteButtons[note]) == component)
            return static_cast<int>(note);
    // Reached for a null component too. Without the null test in the loop, null would match a
    // cleared slot and be reported as a note.
    return -1;
}

int Scales::WeightIndexOf(const SmartComponent* component) const
{
    for (std::size_t j = 0; j < mWeightSliders.size(); ++j)
        if (static_cast<const SmartComponent*>(mWeightSliders[j]) == component)
            return static_cast<int>(j);
    return -1;
}

void Scales::WriteScaleData()
{
    std::uint32_t mask = 0;
    for (std::size_t note = 0; note < kNotes; ++note)
        mask |= static_cast<std::uint32_t>(mNoteFlags[note] != 0) << note;
    SetParamNormValue(ids[kScaleData], static_cast<float>(mask) * kMaskToValue, true);
}

// Handles a click on a note button or a weight bar. A bar matters only when a preset parameter
// exists, since its click then turns the shown scale into the custom one.
void Scales::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (auto* button = dynamic_cast<ButtonBase*>(component))
    {
        const int note = NoteIndexOf(button);
        if (note == -1)
            return;
        if (!HasPreset())
        {
            mNoteFlags[static_cast<std::size_t>(note)] = button->GetToggleState() ? 1 : 0;
            WriteScaleData();
            return;
        }
    }
    else if (dynamic_cast<SoftBar*>(component) == nullptr || !HasPreset())
    {
        return;
    }
    // The preset moves to custom before the children are read. A view refresh at this point would
    // put the old mNoteFlags back on the buttons and lose both the built-in scale and the click
    // that changed it.
    SetParamNormValue(ids[kScalePreset], mCustomPresetValue, false);
    // The buttons still show the built-in scale plus the clicked change, so that becomes the new
    // custom scale.
    for (std::size_t note = 0; note < kNotes; ++note)
        if (mNoteButtons[note] != nullptr)
            mNoteFlags[note] = mNoteButtons[note]->GetToggleState() ? 1 : 0;
    for (std::size_t j = 0; j < mWeightSliders.size(); ++j)
        mWeights[j] = WeightOf(*mWeightSliders[j]);
    WriteScaleData();
}

void Scales::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    if (const int weight = WeightIndexOf(component); weight != -1)
    {
        // A drag on a bar only records its position; no parameter is written here.
        mWeights[static_cast<std::size_t>(weight)] = WeightOf(*mWeightSliders[static_cast<std::size_t>(weight)]);
        return;
    }
    auto* dragged = dynamic_cast<ButtonBase*>(component);
    // Painting a state across several notes works only without a preset parameter.
    if (dragged == nullptr || HasPreset() || NoteIndexOf(dragged) == -1)
        return;
    // The note button under the pointer, found by its bounds: the buttons
    // may sit in any container below the editor.
    const juce::Point<int> inParent = event.position.toInt() + dragged->getPosition();
    juce::Component* from = dragged->getParentComponent();
    SmartComponent* under = nullptr;
    for (ButtonBase* button : mNoteButtons)
    {
        if (button == nullptr || button == dragged)
            continue;
        juce::Component* parent = button->getParentComponent();
        // Bounds are relative to each button's own container, so the point is converted when the
        // containers differ.
        const juce::Point<int> p = parent == nullptr || from == nullptr || parent == from
                                       ? inParent
                                       : parent->getLocalPoint(from, inParent);
        if (button->getBounds().contains(p))
            under = button;
    }
    if (under == nullptr)
        return;
    const int note = NoteIndexOf(under);
    if (note == -1)
        return;
    auto* target = static_cast<ButtonBase*>(under);
    // A button already in the dragged one's state needs no write.
    if (target->GetToggleState() == dragged->GetToggleState())
        return;
    // The target button is not toggled directly; the view refresh after the write sets it from the
    // flag.
    mNoteFlags[static_cast<std::size_t>(note)] = dragged->GetToggleState() ? 1 : 0;
    WriteScaleData();
}

// With the pointers cleared, NoteIndexOf and WeightIndexOf find nothing and the handlers return
// early for late events.
void Scales::onSmartComponentDeleted(SmartComponent*)
{
    // The children go together; keeping any of them would leave a dangling one.
    mNoteButtons.fill(nullptr);
    mWeightSliders.clear();
}

} // namespace Corvane::JuceCorvaneLib
