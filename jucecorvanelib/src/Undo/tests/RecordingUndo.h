/*
 * Stands in for the undo history and turns three of its calls into text, appended to one list in
 * the order they arrive, so a test can compare a whole sequence at once. Nothing is undone or
 * redone: the actions passed in are dropped without being run, and the queries give fixed answers,
 * except for the open group, which the test sets itself.
 */
#pragma once

// An undo history for tests that records its transaction and last-change
// calls; every other call is neutral.

#include "jucecorvanelib/src/Undo/IUndoSystem.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** Records the transaction calls; other calls are neutral. */
class RecordingUndo : public IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    std::size_t GetPosition() const override { return 0; }
    std::size_t GetTransactionCount() const override { return 0; }
    std::string GetTransactionName(std::size_t) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsBusy() const override { return false; }
    void Clear() override {}
    void JumpTo(std::size_t) override {}
    void BeginTransaction(const std::string& name, bool reverse) override
    {
        // BeginTransaction("Load", true) adds "Begin(Load,true)", with no blank after the comma.
        calls.push_back("Begin(" + name + "," + (reverse ? "true" : "false") + ")");
    }
    void EndTransaction(bool merge) override { calls.push_back(std::string("End(") + (merge ? "true" : "false") + ")"); }
    void SetNameHint(const std::string&) override {}
    void OpenGroup() override {}
    void TouchMergeWindow() override {}
    bool IsGroupOpen() const override { return groupOpen; }
    bool HasRecentNameHint() const override { return false; }
    bool WouldStartNewTransaction() const override { return true; }
    void SetUndoOrder(bool) override {}
    void SetLastChangeFlag(bool flag) override
    {
        calls.push_back(std::string("LastChangeFlag(") + (flag ? "true" : "false") + ")");
    }

    std::vector<std::string> calls;
    // Set by the test; beginning or ending a transaction leaves it unchanged.
    bool groupOpen = false;
};

} // namespace Corvane::JuceCorvaneLib::Test
