/*
 * Implements the undo recorder's interface over a reference to the controller and stores nothing
 * else. The recorder asks about closing, initialisation and preset loading here, and gets its
 * change objects from here too.
 */
#pragma once

#include "wrapperlib/src/VST3/IUndoRecorderPeer.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as its undo recorder sees it. */
class ControllerUndoPeer : public IUndoRecorderPeer
{
public:
    explicit ControllerUndoPeer(BaseController& controller) : mController(controller) {}

    bool IsClosing() const override;
    bool IsInitialised() const override;
    bool IsApplyingPreset() const override;
    const ParamDescriptor& LiveDescriptor(std::uint32_t id) const override;
    std::int32_t SlotInstrument(std::uint32_t slot) const override;
    // Without a value when the controller has no parameter of this id.
    std::optional<ParamValue> CurrentValue(std::uint32_t id) const override;
    bool CanEditMappedParam(std::uint32_t id) const override;
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const override;
    // Borrowed from the controller, which keeps ownership; null when it has no preset manager, so
    // test before use.
    JuceCorvaneLib::IPresetManager* PresetManager() const override;
    std::unique_ptr<UndoableChange> MakeParameterChange(std::uint32_t id, const ParamValue& oldValue,
                                                        const ParamValue& newValue) override;
    void OnParameterRecorded(std::uint32_t id) override;
    void ShowUndoFailure(const std::string& text) override;
    void RunUndoWork(std::function<void()> work) override;

private:
    // Not owned. It must outlive this peer.
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
