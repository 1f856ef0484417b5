#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

/** One entry of an undo transaction: something that can be redone and
    undone, may absorb a later change of the same kind and may become empty.
    Message thread. */
class UndoableChange
{
public:
    /** What became of a redo or an undo. kNotYet: it cannot complete while
        a preset load is under way (the history tries again when the loads
        end); kFailed: it did not happen, and the history stays where it
        was. Throwing counts as kFailed. */
    enum class Outcome
    {
        kDone,
        kNotYet,
        kFailed
    };

    explicit UndoableChange(std::string name = {}) : mName(std::move(name)) {}
    virtual ~UndoableChange() = default;

    UndoableChange(const UndoableChange&) = delete;
    UndoableChange& operator=(const UndoableChange&) = delete;

    virtual Outcome Redo() = 0;
    virtual Outcome Undo() = 0;
    /** Takes the later change over; false when it is of another kind. */
    virtual bool MergeWith(const UndoableChange& /*other*/) { return false; }
    virtual bool IsNoOp() const { return false; }

    /** Shown in undo lists and used to name transactions. */
    const std::string& GetName() const { return mName; }

    /** Marks the current preset modified and lets the manager's listeners
        know; shared by the kinds of change. Nothing without a manager. */
    static void MarkPresetModified(JuceCorvaneLib::IPresetManager* manager);

protected:
    std::string mName;
};

} // namespace Corvane::WrapperLib
