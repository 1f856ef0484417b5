#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace Corvane::JuceCorvaneLib
{
class PresetDataId;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class IOutputHWManager;
class IOutputHWOwner;

/** The root of a keyboard's screen tree: the browsing state with its undo
    history, the manager's and preset browser's operations as slots, the
    current preset's facts as signals, and the end of the display message
    path, which writes each message into the "Hardware Display" parameter.

    Registers itself with the manager when made and unregisters when
    destroyed. Message thread only. */
class MidiControllerBrowser : public SysexComponent
{
public:
    static constexpr const char* kDisplayParamName = "Hardware Display";

    MidiControllerBrowser(std::string title, IOutputHWManager* hardwareManager, IOutputHWOwner* owner);
    ~MidiControllerBrowser() override;

    bool HandleEvent(const ControllerEvent& event) override;
    void SendMessage(const DisplayMessage& message) override;

    virtual int GetState() const = 0;
    virtual void SetState(int state, bool undoing) = 0;
    virtual int GetStateCount() const = 0;
    virtual void OnControlledSlotChanged(int /*slot*/) {}
    virtual juce::Colour GetStateColour(int /*state*/) const { return juce::Colour(0xFFFFFFu); }
    virtual void SetHotswappedSlot(int slot);
    virtual void RemoveInstrumentFromSlot(int slot);
    /** The manager ignores a preset change while this answers false. */
    virtual bool AcceptsPresetChange() const { return true; }
    virtual void ResendAll(bool /*force*/) {}
    virtual void OnLeaveState(int /*oldState*/, int /*newState*/, bool /*undoing*/) {}
    virtual void OnEnterState(int /*newState*/) {}
    virtual void OnPresetChanged(const JuceCorvaneLib::PresetDataId& /*preset*/) {}

    /** Back to the previous state; in the resting state 0 the hardware goes
        back to the loaded preset, or the soft connect is switched off. */
    bool UndoState();
    /** The common part of a state change, after the subclass stored it. */
    void ApplyStateChange(int oldState, int newState, bool undoing);
    /** The loaded or highlighted preset changed. */
    void UpdateFromPreset(const JuceCorvaneLib::PresetDataId& preset);
    void UpdateAddPartText();

    bool IsChangingState() const { return mChangingState; }
    bool IsUndoing() const { return mUndoing; }
    const std::deque<std::int64_t>& GetStateHistory() const { return mStateHistory; }
    IOutputHWManager* GetHardwareManager() const { return mHardwareManager; }
    IOutputHWOwner* GetOwner() const { return mOwner; }

    boost::signals2::signal<void(int)> mStateChanged;
    boost::signals2::signal<void(const DisplayMessage&)> mMessage;
    boost::signals2::signal<void()> mPresetUpdated;
    boost::signals2::signal<void()> mSecondNotification;
    boost::signals2::signal<void(int)> mLikeChanged;
    boost::signals2::signal<void(int)> mShowSlotControls;
    boost::signals2::signal<void(int)> mControlledSlotChanged;
    boost::signals2::signal<void(const std::string&)> mControlledSlotColorChanged;
    boost::signals2::signal<void(int)> mHotswappedSlotChanged;
    boost::signals2::signal<void(const std::string&)> mLoadedPresetName;
    boost::signals2::signal<void(int)> mIsCurrentPresetHighlighted;
    boost::signals2::signal<void(int)> mPresetMultiChanged;
    boost::signals2::signal<void(int)> mLikedModeChanged;
    boost::signals2::signal<void()> mRefreshFilters;
    boost::signals2::signal<void(const std::string&)> mSetTextForAddOrReplaceSlot;
    boost::signals2::signal<void(const std::string&)> mSetTextAddPartButton;
    /** A filter item to show while browsing filters (first text its name,
        second its category). */
    boost::signals2::signal<void(const JuceCorvaneLib::BrowseDisplayRecord&)> mFilterItem;

private:
    void WriteDisplayMessage(const DisplayMessage& message);
    void RequirePresetBrowser() const;

    IOutputHWManager* mHardwareManager;
    IOutputHWOwner* mOwner;
    bool mChangingState = false;
    bool mUndoing = false;
    std::deque<std::int64_t> mStateHistory;
};

} // namespace Corvane::WrapperLib
