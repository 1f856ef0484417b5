/*
 * Builds a history entry by moving in both functions and the name; neither function is called.
 */
#include "wrapperlib/src/VST3/LambdaUndoableChange.h"

namespace Corvane::WrapperLib
{

LambdaUndoableChange::LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo, std::string name)
    : UndoableChange(std::move(name)), mRedo(std::move(redo)), mUndo(std::move(undo))
{
}

} // namespace Corvane::WrapperLib
