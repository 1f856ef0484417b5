/*
 * Lets the user edit the current step of the open tutorial: its title, substeps, component slots
 * and zones, with a spelling check on the substep texts. The controller holds the data;
 * OnTutoChanged() reads it and rebuilds the rows and labels, while the listener callbacks write
 * the user's input back to the step. Slot selection, component selection and zone editing share
 * one mode in the controller, so turning one on releases the buttons of the others. Programmatic
 * updates of the controls send no notifications, which keeps a refresh from being taken for user
 * input.
 */
#include "jucecorvanelib/src/Tutorials/Editor/TutoStepEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
// Rounds up so that a fractional text width never loses its last pixel. The label's own border is
// not counted.
int TextWidth(const juce::Label& label)
{
    return static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(label.getText())));
}

// The match is exact and case-sensitive; a text that is neither of the two gives 0.
std::int32_t StateOfText(const juce::String& text)
{
    if (text == "SwitchOn")
        return kSwitchOn;
    if (text == "SwitchOff")
        return kSwitchOff;
    return 0;
}
} // namespace

TutoStepEditor::TutoStepEditor(TutoEditorController* controller) : mController(controller)
{
    mAddButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    mAddButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF008000));
    mAddButton.setLookAndFeel(&mLook);
    for (juce::TextButton* toggle : {&mSelectionButton, &mZonesButton})
    {
        toggle->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
        // The click flips the toggle state before buttonClicked() runs, so the handler sees the
        // new state.
        toggle->setClickingTogglesState(true);
        toggle->setLookAndFeel(&mLook);
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        auto button = std::make_unique<juce::TextButton>("Select Component");
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF006400));
        button->setClickingTogglesState(true);
        button->setLookAndFeel(&mLook);
        button->addListener(this);
        addAndMakeVisible(*button);
        auto box = std::make_unique<juce::ComboBox>();
        // The item ids are the state values themselves, so UpdateComponentSlots() can select a
        // stored state directly.
        box->addItem("SwitchOn", kSwitchOn);
        box->addItem("SwitchOff", kSwitchOff);
        box->setSelectedId(kSwitchOn, juce::dontSendNotification);
        box->addListener(this);
        // Added hidden: a state box appears once its slot has a component, see
        // UpdateComponentSlots().
        addChildComponent(*box);
        mSlotButtons[slot] = std::move(button);
        mSlotBoxes[slot] = std::move(box);
    }
    // The false leaves ownership with this class, as the list is a member and the viewport must
    // not delete it.
    mSubstepViewport.setViewedComponent(&mSubstepList, false);
    mSubstepViewport.setScrollBarThickness(5);
    mWarningViewport.setViewedComponent(&mWarningList, false);
    mWarningViewport.setScrollBarThickness(4);
    mWarningViewport.setScrollBarsShown(true, false);
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &mTitleLabel, &mTitleField, &mPreloadLabel, &mPreloadButton, &mSubstepViewport, &mAddButton,
             &mWarningViewport, &mSpellLabel, &mSelectionButton, &mZonesButton, &mSpellButton})
        addAndMakeVisible(*c);
    for (juce::TextButton* button : {&mPreloadButton, &mAddButton, &mSelectionButton, &mZonesButton, &mSpellButton})
        button->addListener(this);
    mTitleField.addListener(this);
    if (mController != nullptr)
        mController->AddObserver(this);
}

TutoStepEditor::~TutoStepEditor()
{
    // Unregistering comes first, so no notification can reach an editor that is partly torn down.
    if (mController != nullptr)
        mController->RemoveObserver(this);
    mSubsteps.clear();
    mWarningLabels.clear();
    mSubstepViewport.setViewedComponent(nullptr, false);
    mWarningViewport.setViewedComponent(nullptr, false);
    // Components keep a plain pointer to their look-and-feel, so each button that was given mLook
    // drops it before mLook is destroyed.
    for (auto& [slot, button] : mSlotButtons)
        button->setLookAndFeel(nullptr);
    for (juce::TextButton* button : {&mAddButton, &mSelectionButton, &mZonesButton})
        button->setLookAndFeel(nullptr);
}

// The order of the tests matters: the null check guards the two calls after it. Callers may
// dereference GetCurrentStep() once this returns true.
bool TutoStepEditor::HasCurrentStep() const
{
    return mController != nullptr && mController->IsTutoOpen() && mController->GetCurrentStep() != nullptr;
}

void TutoStepEditor::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

void TutoStepEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mButtonWidth = w / 6;
    const int b = mButtonWidth;
    const int titleWidth = 10 + TextWidth(mTitleLabel);
    mTitleLabel.setBounds(mMargin, 0, titleWidth, mTitleRowHeight);
    mTitleField.setBounds(titleWidth + 20, 0, mTitleFieldWidth, mTitleRowHeight);
    mPreloadLabel.setBounds((w - 250) / 2, 0, 250, mTitleRowHeight);
    mPreloadButton.setBounds(w - 250, 0, 250, mTitleRowHeight);
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        // Each slot is an eighth of the width plus a gap of 10: at a width of 1280, slot 2 starts
        // at 20 + 2 * (160 + 10) = 360.
        const int x = 20 + slot * (w / 8 + 10);
        mSlotButtons[slot]->setBounds(x, 50, w / 8, 30);
        mSlotBoxes[slot]->setBounds(x, 80, w / 8, 30);
    }
    // The single-precision factor, multiplied without rounding to 600 at 720.
    const int substepHeight = static_cast<int>(static_cast<double>(h) * static_cast<double>(0.8333333f)) - 165;
    // At a height of 720 the product is just under 600 and truncates to 599, so the viewport is
    // 599 - 165 = 434 high and y2 is 549.
    mSubstepViewport.setBounds(20, 115, w - 30, substepHeight);
    const int y2 = 115 + substepHeight;
    const int spellWidth = TextWidth(mSpellLabel);
    mSpellLabel.setBounds(0, y2 + 10, spellWidth, 20);
    mSpellButton.setBounds(spellWidth + 10, y2 + 10, spellWidth, 20);
    // Reads the label's height, so the label must be placed first. The bottom edge lies 40 above
    // the window's bottom whatever y2 is: at 720 the top is 579 and the height 101, which ends at
    // 680.
    mWarningViewport.setBounds(0, y2 + 10 + mSpellLabel.getHeight(), w - 20, h - 70 - y2);
    mAddButton.setBounds(0, h - mBottomBarHeight, b, mBottomBarHeight);
    mSelectionButton.setBounds(w - 2 * b, h - mBottomBarHeight, b, mBottomBarHeight);
    mZonesButton.setBounds(w - b, h - mBottomBarHeight, b, mBottomBarHeight);

    const int rows = static_cast<int>(mSubsteps.size());
    // The list is 10 narrower than its viewport, which leaves room for the scroll bar of 5.
    mSubstepList.setSize(w - 40, (mSubstepRowHeight + mGap) * rows);
    for (int k = 0; k < rows; ++k)
        mSubsteps[static_cast<std::size_t>(k)]->setBounds(0, (mSubstepRowHeight + mGap) * k, w - 40,
                                                          mSubstepRowHeight);
    const int lines = static_cast<int>(mWarningLabels.size());
    // This list is wider than its viewport, but the constructor turned the horizontal bar off, so
    // none appears.
    mWarningList.setSize(w, mWarningLineHeight * lines);
    for (int j = 0; j < lines; ++j)
        mWarningLabels[static_cast<std::size_t>(j)]->setBounds(0, mWarningLineHeight * j, w - 40,
                                                               mWarningLineHeight);
}

// Rebuilds the substep rows from scratch, so pointers to earlier rows are invalid afterwards. With
// no current step it leaves no rows, an empty title and an empty preset label.
void TutoStepEditor::OnTutoChanged()
{
    mSubsteps.clear();
    const bool hasSteps = mController != nullptr && !mController->GetSteps().empty();
    StepController* current = hasSteps ? mController->GetCurrentStep() : nullptr;
    if (current != nullptr)
    {
        for (std::size_t k = 0; k < current->substeps.size(); ++k)
        {
            const Substep& substep = current->substeps[k];
            auto row = std::make_unique<SubstepComponent>(static_cast<std::int32_t>(k), mController);
            // The row already shows the step's values: no write-back is needed.
            row->GetTextField().setText(juce::String::fromUTF8(substep.text.c_str()), false);
            row->GetKindBox().setSelectedId(substep.kind, juce::dontSendNotification);
            row->setSize(getWidth(), mSubstepRowHeight);
            row->setName("Substep " + juce::String(static_cast<int>(k)));
            mSubstepList.addAndMakeVisible(*row);
            mSubsteps.push_back(std::move(row));
        }
    }
    // Places the new rows and sizes their list; the rows have no position until then.
    resized();

    const std::string title = current != nullptr ? current->title : std::string();
    // Line breaks are dropped for the one-line field. When the field showed something else, a
    // title of "Intro" and "A" on two lines appears as "IntroA", and ApplyTitle() then stores that
    // form in the step.
    const juce::String shown = juce::String::fromUTF8(title.c_str()).removeCharacters("\r\n");
    // An equal text is left alone, so a refresh does not disturb the caret.
    if (shown != mTitleField.getText())
    {
        mTitleField.setText(shown, false);
        // setText() was told not to notify, so textEditorTextChanged() does not run and the title
        // has to be applied here.
        ApplyTitle();
    }

    int position = 1;
    if (current != nullptr)
    {
        const auto& steps = mController->GetSteps();
        const auto found = std::find_if(steps.begin(), steps.end(), [current](const auto& s) { return s.get() == current; });
        // Counts from 1: the third step is at offset 2 and shows as "Step 3 title". Without a
        // current step the number stays 1.
        position = static_cast<int>(found - steps.begin()) + 1;
    }
    mTitleLabel.setText("Step " + juce::String(position) + " title ", juce::dontSendNotification);
    const std::string preset = current != nullptr ? current->preloadedPreset : std::string();
    mPreloadLabel.setText(preset.empty() ? juce::String() : "Preload preset: " + juce::String::fromUTF8(preset.c_str()),
                          juce::dontSendNotification);
    UpdateComponentSlots();
}

void TutoStepEditor::UpdateComponentSlots()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        DeclarativeUI::SmartComponent* component = mController != nullptr ? mController->GetSlotComponent(slot) : nullptr;
        // A slot without a stored entry shows as switched on.
        std::int32_t state = kSwitchOn;
        if (mController != nullptr)
        {
            const auto& slots = mController->GetComponentSlots();
            if (const auto found = slots.find(slot); found != slots.end())
                state = found->second.componentState;
        }
        if (component != nullptr)
        {
            mSlotButtons[slot]->setButtonText(component->getName());
            mSlotBoxes[slot]->setVisible(true);
            // Without a notification comboBoxChanged() is not called, so showing a state does not
            // write it back.
            mSlotBoxes[slot]->setSelectedId(state, juce::dontSendNotification);
        }
        else
        {
            mSlotButtons[slot]->setButtonText("Select Component");
            mSlotBoxes[slot]->setVisible(false);
        }
    }
}

// Changes the look of the buttons; the controller's mode and selected slot stay as they are, so
// callers set those themselves.
void TutoStepEditor::ReleaseSlotButtons()
{
    for (auto& [slot, button] : mSlotButtons)
        button->setToggleState(false, juce::dontSendNotification);
}

void TutoStepEditor::CloseZoneEditing()
{
    // Replaces the step's whole zone list with the overlay's. This runs whether or not zone
    // editing was on, so at each call the overlay has to hold the zones of the current step.
    if (HasCurrentStep() && mController->GetZoneOverlay() != nullptr)
        mController->GetCurrentStep()->zones = mController->GetZoneOverlay()->zones;
    mZonesButton.setButtonText("Zones Selection");
    mZonesButton.setToggleState(false, juce::dontSendNotification);
}

// Checks the text shown in the rows rather than the step's stored substeps. The warnings are
// cleared once before the loop and read once after it, so one click reports on all rows together.
void TutoStepEditor::CheckSpell()
{
    mController->ClearSpellWarnings();
    for (juce::Component* child : mSubstepList.getChildren())
        if (auto* row = dynamic_cast<SubstepComponent*>(child))
            mController->CheckSpelling(row->GetTextField().getText().toStdString());
    mWarningLabels.clear();
    for (const std::string& line : mController->GetSpellWarnings())
    {
        auto label = std::make_unique<juce::Label>();
        label->setText(juce::String::fromUTF8(line.c_str()), juce::dontSendNotification);
        label->setFont(juce::Font(static_cast<float>(mWarningLineHeight), juce::Font::plain));
        mWarningList.addAndMakeVisible(*label);
        mWarningLabels.push_back(std::move(label));
    }
    // The new labels have no bounds until resized() stacks them and sets the list's height.
    resized();
    repaint();
}

// The loop releases the slot buttons that were not clicked, so a click on another button releases
// them all. The clicked slot keeps the toggle state that the click gave it.
void TutoStepEditor::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    for (auto& [slot, slotButton] : mSlotButtons)
    {
        if (slotButton.get() != button)
        {
            slotButton->setToggleState(false, juce::dontSendNotification);
            continue;
        }
        // Has to be read before the setters below overwrite the mode and slot it compares. With
        // slot 2 being selected, a second click on slot 2 ends the mode, while a click on slot 3
        // keeps the mode and moves to slot 3.
        const bool again =
            mController->GetSelectionMode() == SelectionMode::SlotSelection && mController->GetSelectedSlot() == slot;
        mController->SetSelectionMode(again ? SelectionMode::None : SelectionMode::SlotSelection);
        mController->SetSelectedSlot(slot);
        mController->ApplySelectionMode();
        mSelectionButton.setToggleState(false, juce::dontSendNotification);
        CloseZoneEditing();
        UpdateComponentSlots();
    }
    if (button == &mAddButton)
    {
        if (HasCurrentStep())
        {
            // The new substep has an empty text and kind 1, the id that OnTutoChanged() selects in
            // the row's kind box.
            mController->GetCurrentStep()->substeps.push_back({std::string(), 1, std::nullopt});
            mController->NotifyObservers();
            mController->RefreshStepComponents();
        }
        OnTutoChanged();
    }
    else if (button == &mSelectionButton)
    {
        const bool again = mController->GetSelectionMode() == SelectionMode::ComponentSelection;
        mController->SetSelectionMode(again ? SelectionMode::None : SelectionMode::ComponentSelection);
        mController->SetSelectedSlot(0);
        mController->ApplySelectionMode();
        ReleaseSlotButtons();
        UpdateComponentSlots();
        CloseZoneEditing();
    }
    else if (button == &mPreloadButton)
    {
        mController->SavePreloadedPreset();
        // Refreshes the label that names the preloaded preset.
        OnTutoChanged();
    }
    else if (button == &mZonesButton)
    {
        // The state after the click: true starts the editing, false is the click on "Save Zones"
        // that ends it.
        const bool on = mZonesButton.getToggleState();
        const bool again = mController->GetSelectionMode() == SelectionMode::ZoneEditing;
        mController->SetSelectionMode(again ? SelectionMode::None : SelectionMode::ZoneEditing);
        mController->SetSelectedSlot(0);
        mController->ApplySelectionMode();
        if (on)
        {
            mZonesButton.setButtonText("Save Zones");
            mSelectionButton.setToggleState(false, juce::dontSendNotification);
            ReleaseSlotButtons();
            UpdateComponentSlots();
        }
        else
            CloseZoneEditing();
    }
    else if (button == &mSpellButton)
        CheckSpell();
}

// Checks the field's text, then stores it in the step and, where there is one, in the step's XML
// attribute. A refused text leaves the stored title unchanged.
void TutoStepEditor::ApplyTitle()
{
    const std::string text = mTitleField.getText().toStdString();
    if (!HasOnlyAllowedNameCharacters(text))
    {
        // Sent without a notification, so this message does not come back through
        // textEditorTextChanged() as a title.
        mTitleField.setText("Wrong character in step name !", false);
        return;
    }
    if (!HasCurrentStep())
        return;
    StepController& step = *mController->GetCurrentStep();
    step.title = text;
    // A step without an XML element keeps its new title in the step object alone.
    if (step.element == nullptr)
        return;
    if (XmlAttribute* attribute = step.element->first_attribute("title"))
    {
        XmlDocument& document = mController->GetDocument();
        // A rapidxml attribute stores a pointer, not a copy, and text ends with this method, so
        // the characters go into the document's memory pool. The copy includes the terminator, the
        // length does not: "Intro" takes 6 characters and is given as 5.
        attribute->value(document.Tree().allocate_string(text.c_str(), text.size() + 1), text.size());
    }
}

void TutoStepEditor::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor == &mTitleField)
        ApplyTitle();
}

void TutoStepEditor::comboBoxChanged(juce::ComboBox* box)
{
    if (mController == nullptr)
        return;
    for (auto& [slot, slotBox] : mSlotBoxes)
    {
        if (slotBox.get() != box)
            continue;
        DeclarativeUI::SmartComponent* component = mController->GetSlotComponent(slot);
        // A slot without a component has no name to store a state under.
        if (component == nullptr)
            return;
        const std::string name = component->getName().toStdString();
        const juce::String text = box->getText();
        // Id 0 means that no item is selected, so there is no state to store.
        if (box->getSelectedId() == 0 || text.isEmpty())
            return;
        // The step's entry is keyed by the component's name and is removed before the new state is
        // set.
        if (HasCurrentStep())
            mController->GetCurrentStep()->componentStates.erase(name);
        mController->SetComponentState(name, StateOfText(text));
        return;
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
