#pragma once

#include "wrapperlib/src/VST3/UndoableChange.h"

#include <functional>

namespace Corvane::WrapperLib
{

/** A change made of two functions supplied by the caller. Running an empty
    function throws std::bad_function_call. */
class LambdaUndoableChange : public UndoableChange
{
public:
    LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, std::string name);

    bool Redo() override { return mRedo(); }
    bool Undo() override { return mUndo(); }

private:
    std::function<bool()> mRedo;
    std::function<bool()> mUndo;
};

} // namespace Corvane::WrapperLib
