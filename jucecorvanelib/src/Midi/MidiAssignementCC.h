#pragma once

#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMidiAssignmentManager;

/** The "CC" cell of an assignment row: a box of up to three digits whose
    committed number (clamped to 0..127) becomes the assignment's controller.
    Made and laid out by the assignment list only. Message thread. */
class MidiAssignementCC : public TextBox
{
public:
    MidiAssignementCC(const std::string& name, IMidiAssignmentManager& manager, std::int32_t controller,
                      std::int32_t channel, bool fallback);

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    /** The number the text stands for: its leading digits, 0 without any,
        at most 127. */
    static std::int32_t ControllerFromText(const std::string& text);
    /** Controller 0..127; the stored controller does nothing. */
    void SelectController(std::int32_t controller);

    bool IsEditing() const { return mChanging; }
    std::int32_t GetController() const { return mController; }
    std::int32_t GetChannel() const { return mChannel; }
    const std::string& GetLastCommittedText() const { return mLastCommitted; }
    void SetAssignment(std::int32_t controller, std::int32_t channel)
    {
        mController = controller;
        mChannel = channel;
    }
    /** Moves the box to another row's pair and shows its number. */
    void Retarget(std::int32_t controller, std::int32_t channel);

private:
    void Commit();

    std::string mLastCommitted;
    IMidiAssignmentManager& mManager;
    std::int32_t mController;
    std::int32_t mChannel;
    bool mChanging = false;
    bool mFallback;
};

} // namespace Corvane::JuceCorvaneLib
