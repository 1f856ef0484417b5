#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

class IMidiConfigManager;
class IParameterController;

namespace DeclarativeUI
{
class SmartComponent;
}

/** The MIDI learn state of one bound parameter of a widget: the manager it
    asks, the widget to repaint, the learn flags and the assigned channel and
    controller (−1, −1 = none). Embedded by value in each binding entry of
    IViewControlled; the entry's controller keeps a pointer to it, so it
    never moves once bound. Message thread only. */
class MidiAssignable
{
public:
    MidiAssignable() = default;
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;

    /** Stores the manager and the parent; a null parent throws "Cannot have a
        parent null". */
    void Init(IMidiConfigManager* manager, DeclarativeUI::SmartComponent* parent);
    /** Binds to the controller: the controller points back here and the learn
        state is reloaded for its parameter; the parent repaints when the state
        changed. Null unbinds. */
    void SetController(IParameterController* controller);
    /** Back to no manager, no parent, no flag, no assignment. */
    void Reset();

    /** A widget stops its gesture while this is true. */
    bool IsInLearnMode() const { return mLearning || mSelected; }
    void SetAssignment(int channel, int controllerNumber);

    /** The three assignment kinds: each has an assignable flag and active
        flags (one for kinds 0 and 2, two for kind 1). */
    static constexpr int kAssignKinds = 3;
    void SetAssignable(int kind, bool on);
    void SetAssignActive(int kind, int flag, bool on);
    /** A kind is assignable and one of its active flags is set: widgets
        block value edits meanwhile. */
    bool IsBeingAssigned() const;

    /** The overlay of the learn state: transparent (and no painting) until
        the assignment state sets a colour. */
    juce::Colour GetMidiAssignOverlayColour() const;
    /** Sets the graphics colour to the overlay colour and answers true when
        there is one to paint. */
    bool PaintMidiAssignOverlay(juce::Graphics& g) const;
    void SetMidiAssignOverlayColour(juce::Colour colour) { mOverlayColour = colour; }

    IMidiConfigManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }
    IParameterController* GetController() const { return mController; }
    bool IsLearning() const { return mLearning; }
    bool IsSelected() const { return mSelected; }
    int GetChannel() const { return mChannel; }
    int GetControllerNumber() const { return mControllerNumber; }

private:
    IMidiConfigManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    IParameterController* mController = nullptr;
    bool mLearning = false;
    bool mSelected = false;
    int mChannel = -1;
    int mControllerNumber = -1;
    bool mAssignable[kAssignKinds] = {false, false, false};
    bool mActive[kAssignKinds][2] = {{false, false}, {false, false}, {false, false}};
    juce::Colour mOverlayColour{0x00000000u};
};

} // namespace Corvane::JuceCorvaneLib
