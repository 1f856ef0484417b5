/*
 * Turns the number typed into a CC cell into a move of the assignment to that controller on the
 * same channel. Return and focus loss run the base handler and then Commit, which keeps the raw
 * text and passes the parsed number to SelectController. Escape brings back the last committed
 * text instead.
 */
#include "jucecorvanelib/src/Midi/MidiAssignementCC.h"

#include "jucecorvanelib/src/Midi/MidiAssignmentRowCommon.h"

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::int32_t kMaxTypedController = 127;
} // namespace

MidiAssignementCC::MidiAssignementCC(const std::string& name, IMidiAssignmentManager& manager,
                                     std::int32_t controller, std::int32_t channel, bool fallback)
    : TextBox(name, TextBoxAttribute{}),
      mLastCommitted(std::to_string(controller)),
      mManager(manager),
      mController(controller),
      mChannel(channel),
      mFallback(fallback)
{
    SetTextBoxText(mLastCommitted);
}

std::int32_t MidiAssignementCC::ControllerFromText(const std::string& text)
{
    std::int32_t value = 0;
    for (const char c : text)
    {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            break;
        // Capping at 128 on each digit keeps a long string from overflowing: "999" runs 9, 99,
        // 128, and the return clamps it to 127.
        value = std::min(value * 10 + (c - '0'), kMaxTypedController + 1);
    }
    return std::min(value, kMaxTypedController);
}

void MidiAssignementCC::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // The pointer turns null if the base handler leads to this box being deleted; Commit would
    // then touch freed members.
    juce::Component::SafePointer<MidiAssignementCC> self(this);
    TextBox::textEditorReturnKeyPressed(editor);
    if (self != nullptr)
        Commit();
}

void MidiAssignementCC::textEditorFocusLost(juce::TextEditor& editor)
{
    juce::Component::SafePointer<MidiAssignementCC> self(this);
    TextBox::textEditorFocusLost(editor);
    if (self != nullptr)
        Commit();
}

void MidiAssignementCC::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    juce::Component::SafePointer<MidiAssignementCC> self(this);
    TextBox::textEditorEscapeKeyPressed(editor);
    if (self == nullptr)
        return;
    GetEditor().setText(juce::String::fromUTF8(mLastCommitted.c_str()), false);
    ShowText(mLastCommitted);
}

void MidiAssignementCC::Retarget(std::int32_t controller, std::int32_t channel)
{
    SetAssignment(controller, channel);
    // Without this, a later Escape would bring back the number of the row the box served before.
    mLastCommitted = std::to_string(controller);
    SetTextBoxText(mLastCommitted);
}

void MidiAssignementCC::Commit()
{
    mLastCommitted = GetEditor().getText().toStdString();
    SelectController(ControllerFromText(mLastCommitted));
}

void MidiAssignementCC::SelectController(std::int32_t controller)
{
    // Return followed by focus loss commits the same number twice; the second time it is already
    // stored and nothing moves.
    if (controller == mController || controller < 0 || controller > kMaxTypedController)
        return;
    // While this is set, the list keeps the box alive when the move's own notices reach it.
    mChanging = true;
    MidiAssignmentRowCommon::Move(mManager, mController, mChannel, controller, mChannel, mFallback, true);
    mController = controller;
    mChanging = false;
}

} // namespace Corvane::JuceCorvaneLib
