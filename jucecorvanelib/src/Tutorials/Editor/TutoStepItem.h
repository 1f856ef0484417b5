/*
 * Declares a list row that is a toggle button and also the listener for its own clicks and those
 * of its remove button. Title, step index and selection come in through the constructor.
 */
#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib::TutoEditor
{
class TutoEditorController;

/** One row of the tutorial editor's step list: "Step N: " and the step's
    title; a click selects the step, "Remove" removes it. Message thread. */
class TutoStepItem : public juce::ToggleButton, public juce::Button::Listener
{
public:
    /** position counts from 1. */
    TutoStepItem(TutoEditorController* controller, int position, const std::string& title, std::int32_t stepIndex,
                 bool selected);
    ~TutoStepItem() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    std::int32_t GetStepIndex() const { return mStepIndex; }
    bool IsSelected() const { return mSelected; }
    juce::Label& GetTitleLabel() { return mTitle; }
    juce::TextButton& GetRemoveButton() { return mRemove; }

private:
    // Precedes mRemove, which uses it, and so is destroyed after it.
    TELookAndFeel mLook;
    TutoEditorController* mController;
    juce::Label mStepLabel;
    juce::Label mTitle;
    juce::TextButton mRemove{"Remove"};
    // Handed to the controller on a click. It is separate from the position, which only goes into
    // the shown text.
    std::int32_t mStepIndex;
    juce::Colour mBackground = juce::Colour::fromString("FF27272d");
    juce::Colour mSelection = juce::Colour::fromString("FF007491");
    juce::Colour mHover = juce::Colour::fromString("FF47474d");
    bool mHovered = false;
    // Fixed at construction. The frame in paint follows this flag, not the toggle state that JUCE
    // changes on a click.
    bool mSelected;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
