#pragma once

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <functional>

namespace Corvane::WrapperLib
{

class IMidiAssignmentManager;

/** The plug-in object's MIDI configuration manager: what only the owner of
    the parameters knows (learn mode, the selected parameter, names) comes
    from the controller, and the manager's notices go on to the
    controller's assignment listeners. Message thread, except the lookup
    and takeover of the base. */
class ControllerMidiAssignmentManager : public JuceCorvaneLib::IMidiAssignmentManager
{
public:
    struct Hooks
    {
        std::function<void()> reloaded;
        std::function<void(std::int32_t paramId, std::int32_t controller, std::int32_t channel)> changed;
    };

    explicit ControllerMidiAssignmentManager(WrapperLib::IMidiAssignmentManager& owner);
    void SetHooks(Hooks hooks) { mHooks = std::move(hooks); }

    bool IsAftertouchController(std::int32_t controller) const override { return controller == 128; }
    bool IsPitchBendController(std::int32_t controller) const override { return controller == 129; }
    bool IsAssignmentTableSize(std::int32_t channels, std::int32_t controllers) const override
    {
        return channels == 16 && controllers == 130;
    }
    bool IsMidiLearnActive() const override;
    void SetMidiLearnMode(bool on) override;
    std::uint32_t GetParamIdSelectedForMidiAssignment() override;
    void SelectParamForMidiLearn(std::uint32_t id, bool fallback) override;
    std::uint32_t GetMidiLearnParamId() const override;
    std::uint32_t GetAssignmentChangedParamId() const override;
    std::string GetParamName(std::uint32_t id) const override;

    void NotifyMidiConfigChanged() override;
    void NotifyMidiAssignmentChanged(std::int32_t paramId, std::int32_t controller, std::int32_t channel, float min,
                                     float max, bool fallback) override;

private:
    WrapperLib::IMidiAssignmentManager& mOwner;
    Hooks mHooks;
};

} // namespace Corvane::WrapperLib
