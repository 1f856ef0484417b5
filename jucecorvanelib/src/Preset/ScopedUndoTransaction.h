#pragma once

#include "jucecorvanelib/src/Undo/IUndoSystem.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Groups the edits of a scope into one undo step. It opens a transaction
    only when the history exists and none is open, and closes only the one
    it opened, so edits made inside an open transaction join it. */
class ScopedUndoTransaction
{
public:
    ScopedUndoTransaction(IUndoSystem* undoSystem, const std::string& name)
    {
        if (undoSystem != nullptr && !undoSystem->IsGroupOpen())
        {
            undoSystem->BeginTransaction(name, false);
            mUndoSystem = undoSystem;
        }
    }

    ~ScopedUndoTransaction()
    {
        if (mUndoSystem != nullptr)
            mUndoSystem->EndTransaction(true);
    }

    ScopedUndoTransaction(const ScopedUndoTransaction&) = delete;
    ScopedUndoTransaction& operator=(const ScopedUndoTransaction&) = delete;

    bool OpenedTransaction() const { return mUndoSystem != nullptr; }

private:
    IUndoSystem* mUndoSystem = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
