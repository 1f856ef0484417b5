#pragma once

#include "wrapperlib/src/VST3/UndoableChange.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** One entry of the undo history: its changes in recording order and how
    many of them are currently applied. Owned by the history. */
class Transaction
{
public:
    Transaction(std::string name, bool undoInReverse) : mName(std::move(name)), mUndoInReverse(undoInReverse) {}

    /** Offers the change to the recorded ones, latest first; the first that
        absorbs it keeps it (and leaves when it became empty), otherwise it
        is appended. Every change is applied afterwards. */
    void Add(std::unique_ptr<UndoableChange> change);

    /** Its name when it has one, else its changes' names joined with " | ",
        else "<Empty Transaction>". */
    std::string GetDisplayName() const;

    std::vector<std::unique_ptr<UndoableChange>> mChanges;
    std::size_t mApplied = 0;
    std::string mName;
    /** Undo runs from the last applied change backwards; else from the front. */
    bool mUndoInReverse = true;
};

} // namespace Corvane::WrapperLib
