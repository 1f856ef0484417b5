/*
 * Declares a JUCE panel that owns its widgets as members and is itself their listener. Button,
 * text and combo box callbacks therefore arrive on the same object that is told of controller
 * changes through OnTutoChanged. An edit runs from a widget through one of these callbacks to the
 * controller, and the result comes back as a rebuild. The controller is held as a raw pointer that
 * the panel does not own.
 */
#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/SubstepComponent.h"
#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoCompObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::TutoEditor
{
class TutoEditorController;

/** The tutorial editor's panel for the current step: its title, its
    preloaded preset, the six component slots with their states, its texts,
    the selection and zone modes and the spell check. It holds no step data:
    edits go into the controller's current step, and every change of the
    controller rebuilds the panel. Message thread. */
class TutoStepEditor : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ComboBox::Listener,
                       public TutoCompObserver
{
public:
    static constexpr int kSlotCount = 6;

    explicit TutoStepEditor(TutoEditorController* controller);
    ~TutoStepEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void OnTutoChanged() override;

    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::TextEditor& GetTitleField() { return mTitleField; }
    juce::Label& GetPreloadLabel() { return mPreloadLabel; }
    juce::TextButton& GetPreloadButton() { return mPreloadButton; }
    juce::Viewport& GetSubstepViewport() { return mSubstepViewport; }
    juce::Component& GetSubstepList() { return mSubstepList; }
    // The const vector keeps callers from adding or removing rows, though the components it points
    // to can still be modified. Ownership stays here, so a pointer taken from it must not be kept
    // across a rebuild.
    const std::vector<std::unique_ptr<SubstepComponent>>& GetSubsteps() const { return mSubsteps; }
    juce::TextButton& GetAddButton() { return mAddButton; }
    juce::Viewport& GetWarningViewport() { return mWarningViewport; }
    const std::vector<std::unique_ptr<juce::Label>>& GetWarningLabels() const { return mWarningLabels; }
    juce::Label& GetSpellLabel() { return mSpellLabel; }
    juce::TextButton& GetSelectionButton() { return mSelectionButton; }
    juce::TextButton& GetZonesButton() { return mZonesButton; }
    juce::TextButton& GetSpellButton() { return mSpellButton; }
    // at() throws std::out_of_range for a slot that has no button, where operator[] would insert a
    // null entry.
    juce::TextButton& GetSlotButton(int slot) { return *mSlotButtons.at(slot); }
    juce::ComboBox& GetSlotBox(int slot) { return *mSlotBoxes.at(slot); }

private:
    void UpdateComponentSlots();
    void ReleaseSlotButtons();
    void CloseZoneEditing();
    void CheckSpell();
    /** Stores an allowed title into the current step and its element. */
    void ApplyTitle();
    bool HasCurrentStep() const;

    // Declared before the widgets: members are destroyed in reverse order, so the look and feel is
    // still alive while they go.
    TELookAndFeel mLook;
    TutoEditorController* mController;
    juce::Label mTitleLabel{{}, "Step Title "};
    juce::TextEditor mTitleField;
    juce::Label mPreloadLabel;
    juce::TextButton mPreloadButton{"Save current state as preloaded preset"};
    // Declared before mSubsteps, so the rows are destroyed first. A JUCE child takes itself out of
    // its parent when destroyed, which needs the parent to be alive still.
    juce::Component mSubstepList;
    std::vector<std::unique_ptr<SubstepComponent>> mSubsteps;
    juce::Viewport mSubstepViewport;
    juce::TextButton mAddButton{"Add Text"};
    // Precedes mWarningLabels for the same reason of destruction order.
    juce::Component mWarningList;
    std::vector<std::unique_ptr<juce::Label>> mWarningLabels;
    juce::Viewport mWarningViewport;
    juce::Label mSpellLabel{{}, "Spell warnings:"};
    juce::TextButton mSelectionButton{"Component Selection"};
    juce::TextButton mZonesButton{"Zones Editor"};
    juce::TextButton mSpellButton{"Check Spell"};
    // Keyed by slot number. JUCE components can't be copied, so the maps hold them by pointer.
    std::map<int, std::unique_ptr<juce::TextButton>> mSlotButtons;
    std::map<int, std::unique_ptr<juce::ComboBox>> mSlotBoxes;
    std::int32_t mButtonWidth = 50;
    std::int32_t mBottomBarHeight = 30;
    std::int32_t mTitleFieldWidth = 250;
    std::int32_t mTitleRowHeight = 30;
    std::int32_t mWarningLineHeight = 16;
    std::int32_t mSubstepRowHeight = 60;
    std::int32_t mGap = 5;
    std::int32_t mMargin = 10;
    // Opaque, and the same colour that TutoStepItem fills its rows with.
    juce::Colour mBackground{0xFF27272D};
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
