#pragma once

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

class BaseController;
class ParamValue;

/** The hardware command handler: the hardware controllers' buttons,
    encoders and pads and several settings arrive as changes of reserved
    parameters of part 0, and this object recognises them in a fixed order
    (MIDI learn, the keyboard notes, the command table's rows) and runs the
    browsing, part, MIDI and host operations they stand for. It owns the
    table's rows, the preset and filter browsing of the encoder and
    validate buttons with their one-second press timer, the liked toggle of
    a long press, the part tab button and the hardware's controller tab,
    and their state (the long presses, the active filter buttons, the
    latency flag, the notes the computer keyboard holds).

    Threads: the message thread (the plug-in object's parameter listener
    and its message listener's timers), apart from
    DropPressesOvertakenByRestore, which runs where a restore's application
    runs. It calls the plug-in object it belongs to, a friend, directly:
    the table reaches dozens of its operations and managers, which an
    interface would only repeat. The gate and the two long-press timers
    stay the plug-in object's virtual hooks; this object runs their
    defaults and asks the gate through the plug-in object. Presses take a
    place in the state's order, so that a restore asked after them drops
    what they would still do. Not copyable. */
class HardwareCommands
{
public:
    explicit HardwareCommands(BaseController& controller) : mController(controller) {}
    HardwareCommands(const HardwareCommands&) = delete;
    HardwareCommands& operator=(const HardwareCommands&) = delete;

    /** Reacts to a change of the reserved parameters of part 0 the
        controller listens to: MIDI learn, keyboard notes and the command
        table of the hardware controllers and settings. Message thread;
        throws std::runtime_error for a browsing command while the preset
        manager has no browser controller. */
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin);
    /** The notes the computer keyboard holds (origin-3 changes of the
        keyboard-note run). */
    const std::bitset<128>& GetHeldNotes() const { return mHeldNotes; }

    //--- Hardware preset and filter browsing; message thread. Without a
    // preset manager each does nothing; a preset manager without browser
    // controller throws std::runtime_error.
    void BrowseFilter(const JuceCorvaneLib::BrowseMovement& movement, bool flag);
    /** "Validate Filter" pressed (true) or released. */
    void SetFilterBrowsingActive(bool active);
    void BrowsePreset(const JuceCorvaneLib::BrowseMovement& movement);
    /** "Validate Preset" pressed (true) or released: a release loads the
        browsed preset unless a long press already acted. */
    void SetPresetBrowsingActive(bool active);
    /** The plug-in object's IsHardwareCommandBlocked by default: a toolbar
        popup blocks every origin; otherwise only the host, a MIDI
        controller and the editor get through. */
    bool IsBlockedByDefault(std::uint32_t origin) const;
    /** The long press of a preset button: toggles the liked mark of the
        current preset; false when nothing was done. */
    bool ToggleCurrentPresetLiked(bool longPress);
    /** A restore takes its place after every press, hold and browse step
        asked before it: their timers stop and their flags go, so that none
        acts on the restored session (presses asked since keep theirs). The
        same test stands where each of them would act later (the release,
        the timers), since a restore may be applied after its asking. */
    void DropPressesOvertakenByRestore();
    /** Presses and browse steps still to act through a timer: the press
        timer, the part button's, and the hardware's browse load. */
    std::int32_t CountWaitingPresses();
    /** The plug-in object's timer hooks of the same names by default; each
        answers whether its timer keeps running. */
    bool HandleHardwareLongPress(bool fromTimer);
    bool HandlePartTabLongPress();
    /** The hardware's tab button: Live, Part 1, Part 2 in turn. */
    void SelectNextControllerTab();
    bool IsHardwareBrowseLongPress() const { return mHardwareBrowseLongPress; }

private:
    /** Rows 1 to 35 of the command table; false when none names the id. */
    bool RunCommandRow(std::uint32_t id, float value, std::uint32_t origin);
    /** Rows 36 to 41. */
    bool RunSettingRow(std::uint32_t id, float value, std::uint32_t origin);
    /** "MIDI Controller": the configuration, the MIDI output and the browser follow. */
    void SelectControllerFromParam(std::uint32_t id, float value, std::uint32_t origin);
    void LockControllerPort(bool lock);
    /** 0, 1 or 2 (locked): the browser and "MIDI Controller Lock" follow. */
    void SetControllerLinkState(std::int32_t state);
    void StepParts(std::int32_t direction, bool semitone);
    void HandlePartTabButton(float value);
    void StepPreviousOrNext(std::uint32_t id, float value, bool next);
    /** The flag word of the current controller's definition (0 without MIDI output). */
    std::uint32_t GetCurrentControllerFlags() const;
    /** The browser after a finished database fill; null without a preset manager. */
    JuceCorvaneLib::IPresetBrowserController* BrowserReady(bool checkDatabase = true);
    /** The current preset goes to the browser's display and the hardware. */
    void PushCurrentPresetToHardware();
    void RecordHardwareEvent(const std::string& event, const std::optional<nlohmann::json>& content = std::nullopt);
    /** Whether a restore was asked after the press that took that place. */
    bool IsOvertaken(const std::atomic<std::uint64_t>& place) const;

    BaseController& mController;
    // Cleared where a restore's application runs, too.
    std::atomic<bool> mHardwareBrowseLongPress{false};
    std::atomic<bool> mPartTabLongPress{false};
    bool mLatencyUpdated = false;
    bool mActiveFilterPreset = false;
    bool mActiveFilterCategory = false;
    std::bitset<128> mHeldNotes;
    /** The places (in the state's order) of the press that started the
        press timer and of the part button's; 0 when none. Read where a
        restore's application runs. */
    std::atomic<std::uint64_t> mPressPlace{0};
    std::atomic<std::uint64_t> mPartTabPlace{0};
};

} // namespace Corvane::WrapperLib
