#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The plug-in's undo history as the GUI library and the preset manager
    reach it. Message thread. */
class IUndoSystem
{
public:
    /** Told after every change of the history. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnUndoSystemChanged() = 0;
    };

    virtual ~IUndoSystem() = default;

    /** Records one step made of two actions; each returns success. */
    virtual void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual std::size_t GetPosition() const = 0;
    virtual std::size_t GetTransactionCount() const = 0;
    virtual std::string GetTransactionName(std::size_t index) const = 0;
    virtual void Undo() = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual bool CanRedo() const = 0;
    /** True while the history moves to another position or clears itself. */
    virtual bool IsBusy() const = 0;
    virtual void Clear() = 0;
    virtual void JumpTo(std::size_t position) = 0;
    /** Opens a named transaction: the changes until EndTransaction form one step. */
    virtual void BeginTransaction(const std::string& name, bool undoInReverse) = 0;
    /** Closes it; with mergeWithNext the next change may merge into this step. */
    virtual void EndTransaction(bool mergeWithNext) = 0;
    virtual void SetNameHint(const std::string& name) = 0;
    virtual void OpenGroup() = 0;
    virtual void TouchMergeWindow() = 0;
    /** Whether a transaction (group) is open. */
    virtual bool IsGroupOpen() const = 0;
    virtual bool HasRecentNameHint() const = 0;
    virtual bool WouldStartNewTransaction() const = 0;
    virtual void SetUndoOrder(bool reverse) = 0;
    /** False: the next recorded change starts a transaction of its own, even
        inside the merge window. */
    virtual void SetLastChangeFlag(bool flag) = 0;
};

} // namespace Corvane::JuceCorvaneLib
