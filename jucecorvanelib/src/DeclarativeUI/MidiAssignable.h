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

/** The assign state of one bound parameter of a widget, behind the
    translucent overlay widgets paint while the user assigns controls (MIDI
    learn, macro mapping, parameter transfer): what the parameter allows,
    which assign mode is on, whether it is the current target, and its MIDI
    controller (−1, −1 = none). Embedded by value in each binding entry of
    IViewControlled; the entry's controller keeps a pointer to it, so it
    never moves once bound. The parameter controller writes the mode and
    target flags. Message thread only. */
class MidiAssignable
{
public:
    static constexpr juce::uint32 kAssignedColour = 0x80FF0000;   // red, half transparent
    static constexpr juce::uint32 kAssignableColour = 0x808A2BE2; // blue-violet, half transparent
    static constexpr juce::uint32 kNeutralColour = 0x00FFFFFF;

    MidiAssignable() = default;
    virtual ~MidiAssignable() = default;
    MidiAssignable(const MidiAssignable&) = delete;
    MidiAssignable& operator=(const MidiAssignable&) = delete;

    /** Stores the manager and the widget; a null widget throws "Cannot have a
        parent null". */
    void Init(IMidiConfigManager* manager, DeclarativeUI::SmartComponent* parent);
    /** Binds to the controller: the controller points back here, the
        capabilities and the parameter's controller are read again and the
        widget repaints when the parameter is MIDI-assignable. Null unbinds. */
    void SetController(IParameterController* controller);
    /** Back to no manager, no widget, no flag, no assignment. */
    void Reset();

    /** The overlay's colour (ARGB). */
    juce::Colour GetMidiAssignOverlayColour() const;
    /** Draws the target outline when it applies and sets the overlay colour;
        false when no overlay is to be painted. After true the widget fills
        its own shape with the current colour. */
    bool PaintMidiAssignOverlay(juce::Graphics& g) const;

    /** A widget stops its gesture while this is true. */
    bool IsInLearnMode() const { return mMidiLearnMode || mLearnTarget; }
    void SetAssignment(int channel, int controllerNumber);
    /** The parameter's controller and channel read again from the manager
        (its assignments were replaced as a whole). */
    void ReadAssignment();

    /** The three assignment kinds: 0 MIDI learn, 1 macro mapping, 2
        parameter transfer. Each has an assignable flag and active flags (one
        for kinds 0 and 2, the two mapping modes for kind 1). */
    static constexpr int kAssignKinds = 3;
    void SetAssignable(int kind, bool on);
    void SetAssignActive(int kind, int flag, bool on);
    /** A kind is assignable and one of its active flags is set: widgets
        block value edits meanwhile. */
    bool IsBeingAssigned() const;

    //--- Flags written by the parameter controller
    void SetLearnTarget(bool on) { mLearnTarget = on; }
    void SetMidiLearnMode(bool on) { mMidiLearnMode = on; }
    /** Mapping mode as qualified for this parameter (a) and as switched (b). */
    void SetMapModes(bool a, bool b)
    {
        mMapModeA = a;
        mMapModeB = b;
    }
    void SetTransferMode(bool on) { mTransferMode = on; }
    void SetMapTarget(bool on) { mMapTarget = on; }
    void SetMacroAssigned(bool on) { mMacroAssigned = on; }
    void SetTransferTarget(bool on) { mTransferTarget = on; }

    IMidiConfigManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }
    IParameterController* GetController() const { return mController; }
    bool IsMidiAssignable() const { return mMidiAssignable; }
    bool IsLearning() const { return mMidiLearnMode; }
    bool IsSelected() const { return mLearnTarget; }
    int GetChannel() const { return mChannel; }
    int GetControllerNumber() const { return mControllerNumber; }
    bool IsMappable() const { return mMappable; }
    bool IsMapAssignable() const { return mMapAssignable; }
    bool IsTransferable() const { return mTransferable; }
    bool IsMapModeA() const { return mMapModeA; }
    bool IsMapModeB() const { return mMapModeB; }
    bool IsMapTarget() const { return mMapTarget; }
    bool IsMacroAssigned() const { return mMacroAssigned; }
    bool IsTransferMode() const { return mTransferMode; }
    bool IsTransferTarget() const { return mTransferTarget; }

private:
    bool AnyModeOn() const { return mMidiLearnMode || mMapModeA || mMapModeB || mTransferMode; }
    bool IsParentDisabled() const;

    bool mMidiAssignable = false;
    bool mMappable = false;
    bool mMapAssignable = false;
    bool mMapTarget = false;
    bool mMacroAssigned = false;
    bool mTransferable = false;
    bool mTransferTarget = false;
    IMidiConfigManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    IParameterController* mController = nullptr;
    bool mLearnTarget = false;
    bool mMidiLearnMode = false;
    bool mMapModeA = false;
    bool mMapModeB = false;
    bool mTransferMode = false;
    int mControllerNumber = -1;
    int mChannel = -1;
};

} // namespace Corvane::JuceCorvaneLib
