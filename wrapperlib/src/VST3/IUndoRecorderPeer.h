#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

struct ParamDescriptor;
class UndoableChange;

/** What the undo recorder needs of the instrument: the live descriptors and
    values, the macro mappings, the preset manager a load is recorded
    through, the entries' own kind of parameter change and the message
    thread. Called where the recorder is (the message thread; a load's begin
    and end on the loader's thread too). */
class IUndoRecorderPeer
{
public:
    virtual ~IUndoRecorderPeer() = default;

    virtual bool IsClosing() const = 0;
    virtual bool IsInitialised() const = 0;
    /** A preset load or a state is applied: its changes are not the user's. */
    virtual bool IsApplyingPreset() const = 0;
    /** The descriptor of an id in the live set (an empty name for none). */
    virtual const ParamDescriptor& LiveDescriptor(std::uint32_t id) const = 0;
    /** The instrument the live slot plays. */
    virtual std::int32_t SlotInstrument(std::uint32_t slot) const = 0;
    /** The parameter's value now; none for an absent one. */
    virtual std::optional<ParamValue> CurrentValue(std::uint32_t id) const = 0;
    /** Whether an edit of the parameter moves what it is mapped to (a
        macro), and its one destination when it has a single one. */
    virtual bool CanEditMappedParam(std::uint32_t id) const = 0;
    virtual std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const = 0;
    virtual JuceCorvaneLib::IPresetManager* PresetManager() const = 0;
    /** The history's entry for a change of one parameter. */
    virtual std::unique_ptr<UndoableChange> MakeParameterChange(std::uint32_t id, const ParamValue& oldValue,
                                                                const ParamValue& newValue) = 0;
    /** Told after a parameter change entered the history. */
    virtual void OnParameterRecorded(std::uint32_t id) = 0;
    /** An undo or redo failed: the user is shown why. */
    virtual void ShowUndoFailure(const std::string& text) = 0;
    /** Runs work on the message thread: at once there, else posted (and
        dropped once the instrument is gone). */
    virtual void RunUndoWork(std::function<void()> work) = 0;
};

} // namespace Corvane::WrapperLib
