#pragma once

#include "wrapperlib/src/VST3/UndoableChange.h"

#include <functional>

namespace Corvane::WrapperLib
{

/** A change made of two functions supplied by the caller, each answering
    whether it succeeded. Running an empty function throws
    std::bad_function_call. */
class LambdaUndoableChange : public UndoableChange
{
public:
    LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, std::string name);

    Outcome Redo() override { return mRedo() ? Outcome::kDone : Outcome::kFailed; }
    Outcome Undo() override { return mUndo() ? Outcome::kDone : Outcome::kFailed; }

private:
    std::function<bool()> mRedo;
    std::function<bool()> mUndo;
};

} // namespace Corvane::WrapperLib
