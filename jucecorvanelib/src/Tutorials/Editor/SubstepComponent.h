#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"
#include "jucecorvanelib/src/Tutorials/Editor/Substep.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoCompObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib::TutoEditor
{
class TutoEditorController;

/** One text of the current step in the step editor: its text, its kind
    and "Remove". Edits go straight into the step's substep. Message thread. */
class SubstepComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::ComboBox::Listener,
                         public TutoCompObserver
{
public:
    SubstepComponent(std::int32_t index, TutoEditorController* controller);
    ~SubstepComponent() override;

    void paint(juce::Graphics&) override {}
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void OnTutoChanged() override {}

    juce::TextEditor& GetTextField() { return mText; }
    juce::ComboBox& GetKindBox() { return mKind; }
    juce::TextButton& GetRemoveButton() { return mRemove; }

private:
    /** The substep this row edits, or null without one. */
    Substep* Target() const;

    TELookAndFeel mLook;
    std::int32_t mIndex;
    juce::TextEditor mText;
    juce::ComboBox mKind;
    juce::TextButton mRemove{"Remove"};
    TutoEditorController* mController;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
