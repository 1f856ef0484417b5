/*
 * Shows one text of the current step as a row of text field, kind box and remove button, and
 * passes edits straight on to the model. The row holds an index and the controller rather than the
 * substep itself; its callbacks go through Target, so an edit with no matching substep is dropped.
 * Removal erases the substep and then has the controller tell its observers, after which the row
 * may no longer exist.
 */
#include "jucecorvanelib/src/Tutorials/Editor/SubstepComponent.h"

#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
// Item id = substep kind; kind 0 ("title") has no item.
constexpr const char* kKindNames[] = {"header", "body",  "header2",   "body2",       "header3",
                                      "body3",  "tips",  "image",     "maintitle",   "above-header"};
} // namespace

SubstepComponent::SubstepComponent(std::int32_t index, TutoEditorController* controller)
    : mIndex(index), mController(controller)
{
    mText.setMultiLine(true, true);
    mText.setReturnKeyStartsNewLine(true);
    int id = 1;
    // Ids run from 1 ("header") to 10 ("above-header"), because a JUCE combo box uses 0 for no
    // selection.
    for (const char* name : kKindNames)
        mKind.addItem(name, id++);
    mKind.setSelectedId(1, juce::dontSendNotification);
    mRemove.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF8B0000));
    mRemove.setLookAndFeel(&mLook);
    mText.addListener(this);
    mKind.addListener(this);
    mRemove.addListener(this);
    addAndMakeVisible(mText);
    addAndMakeVisible(mKind);
    addAndMakeVisible(mRemove);
}

SubstepComponent::~SubstepComponent()
{
    mText.removeListener(this);
    mKind.removeListener(this);
    mRemove.removeListener(this);
    mRemove.setLookAndFeel(nullptr);
}

// Looked up on each call and not kept, since erasing substeps moves the vector's elements and
// selecting another step changes the vector.
Substep* SubstepComponent::Target() const
{
    if (mController == nullptr || !mController->IsTutoOpen() || mController->GetCurrentStep() == nullptr)
        return nullptr;
    std::vector<Substep>& substeps = mController->GetCurrentStep()->substeps;
    if (mIndex < 0 || static_cast<std::size_t>(mIndex) >= substeps.size())
        return nullptr;
    return &substeps[static_cast<std::size_t>(mIndex)];
}

void SubstepComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 800 by 40 the text takes x 0 to 700, the kind box 700 to 750 and the button 750 to 800.
    mText.setBounds(0, 0, 7 * w / 8, h);
    mKind.setBounds(7 * w / 8, h / 4, w / 16, h / 2);
    mRemove.setBounds(15 * w / 16, h / 4, w / 16, h / 2);
}

void SubstepComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &mText)
        return;
    if (Substep* substep = Target())
        substep->text = mText.getText().toStdString();
}

void SubstepComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &mKind)
        return;
    const int id = mKind.getSelectedId();
    if (id < 0 || id > 10)
        return;
    // A kind 0 row shows no item; an id of 0 then keeps the kind.
    if (Substep* substep = Target(); substep != nullptr && id != 0)
        substep->kind = id;
}

void SubstepComponent::buttonClicked(juce::Button* button)
{
    if (button != &mRemove || Target() == nullptr)
        return;
    std::vector<Substep>& substeps = mController->GetCurrentStep()->substeps;
    substeps.erase(substeps.begin() + mIndex);
    // The notification rebuilds every row, this one included: nothing after it.
    TutoEditorController* controller = mController;
    // Both calls go through the local copy, as mController may be gone with the row after the
    // first.
    controller->NotifyObservers();
    controller->RefreshStepComponents();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
