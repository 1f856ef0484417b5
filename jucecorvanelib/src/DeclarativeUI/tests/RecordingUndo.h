/*
 * Steps sit in one vector and position counts the ones currently applied, so entries below it can
 * be undone and entries from it onwards redone. AddLambdaChange and EndTransaction both add
 * through Push, which first drops the redoable tail. Undo and Redo move position and hand the
 * chosen action to Run, which raises busy only while the action runs. Transaction calls are also
 * written to calls as text, so a test can compare both the resulting steps and the exact call
 * sequence.
 */
#pragma once

// An undo history for tests: it keeps the steps it is given (lambda steps
// and closed transactions), runs a lambda step's actions on Undo and Redo
// while it reports itself busy, and records the transaction calls.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class RecordingUndo : public IUndoSystem
{
public:
    struct Step
    {
        std::string name;
        std::function<bool()> redo;
        std::function<bool()> undo;
    };

    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) override
    {
        Push({name, std::move(redo), std::move(undo)});
    }
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool on) override
    {
        // The flag is stored and logged only; Push does not consult it, so steps are still added
        // while it is false.
        enabled = on;
        enabledChanges.push_back(on);
    }
    std::size_t GetPosition() const override { return position; }
    std::size_t GetTransactionCount() const override { return steps.size(); }
    std::string GetTransactionName(std::size_t index) const override
    {
        return index < steps.size() ? steps[index].name : std::string();
    }
    /** Runs the step's undo action; its answer is kept in lastResult. */
    void Undo() override
    {
        if (!CanUndo())
            return;
        // The position moves before the action runs: with three steps applied it drops from 3 to 2
        // and steps[2].undo runs.
        Run(steps[--position].undo);
    }
    bool CanUndo() const override { return position > 0; }
    void Redo() override
    {
        if (!CanRedo())
            return;
        // The old position selects the step: from 2, steps[2].redo runs while position already
        // reads 3.
        Run(steps[position++].redo);
    }
    bool CanRedo() const override { return position < steps.size(); }
    bool IsBusy() const override { return busy; }
    void Clear() override
    {
        steps.clear();
        position = 0;
    }
    void JumpTo(std::size_t) override {}
    void BeginTransaction(const std::string& name, bool reverse) override
    {
        calls.push_back("Begin(" + name + "," + (reverse ? "true" : "false") + ")");
        groupOpen = true;
        openName = name;
    }
    void EndTransaction(bool merge) override
    {
        calls.push_back(std::string("End(") + (merge ? "true" : "false") + ")");
        // An End without a Begin is recorded in calls but adds no step. A transaction's step has
        // empty actions, so undoing it only moves the position.
        if (groupOpen)
            Push({openName, {}, {}});
        groupOpen = false;
    }
    void SetNameHint(const std::string&) override {}
    void OpenGroup() override {}
    void TouchMergeWindow() override {}
    bool IsGroupOpen() const override { return groupOpen; }
    bool HasRecentNameHint() const override { return false; }
    bool WouldStartNewTransaction() const override { return true; }
    void SetUndoOrder(bool) override {}
    void SetLastChangeFlag(bool) override {}

    /** The names of the steps, oldest first. */
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Step& step : steps)
            names.push_back(step.name);
        return names;
    }

    std::vector<Step> steps;
    std::size_t position = 0;
    /** "Begin(<name>,<reverse>)" and "End(<merge>)" in order. */
    std::vector<std::string> calls;
    std::vector<bool> enabledChanges;
    std::string openName;
    bool groupOpen = false;
    bool enabled = true;
    bool busy = false;
    bool lastResult = true;

private:
    void Push(Step step)
    {
        // Cuts off the undone steps: with three steps and position 1, the new step lands at index
        // 1 and two remain.
        steps.resize(position);
        steps.push_back(std::move(step));
        position = steps.size();
    }
    void Run(const std::function<bool()>& action)
    {
        busy = true;
        // An empty action counts as success.
        lastResult = action ? action() : true;
        busy = false;
    }
};

/** A preset manager that only answers its undo history. */
class UndoPresetManager : public IPresetManager
{
public:
    explicit UndoPresetManager(IUndoSystem* undo) : IPresetManager(nullptr), mUndo(undo) {}
    IUndoSystem* GetUndoSystem() const override { return mUndo; }

private:
    // Not owned: the history must outlive this manager.
    IUndoSystem* mUndo;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
