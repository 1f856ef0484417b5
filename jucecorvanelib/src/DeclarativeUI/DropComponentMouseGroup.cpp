/*
 * Turns JUCE's drag callbacks into signals through one flag: enter and exit both end in
 * SetDragEntered, which emits only when the flag changes. A signal exists only after
 * TryRegisterSignal was asked for its name, so emitting code tests the holder first.
 */
#include "jucecorvanelib/src/DeclarativeUI/DropComponentMouseGroup.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

DropComponentMouseGroup::~DropComponentMouseGroup()
{
    mDragOverSignal.reset();
    mDragExitSignal.reset();
    mDragEnterSignal.reset();
}

void DropComponentMouseGroup::SetDragEntered(bool entered)
{
    if (mDragOver == entered)
        return;
    mDragOver = entered;
    auto& signal = entered ? mDragEnterSignal : mDragExitSignal;
    if (signal != nullptr)
        (*signal)();
    // The flag is already changed and the void signal already sent here, so a slot of either
    // signal reads the new state from IsDragOver.
    if (mDragOverSignal != nullptr)
        (*mDragOverSignal)(entered ? 1 : 0);
}

void DropComponentMouseGroup::itemDragEnter(const SourceDetails&)
{
    SetDragEntered(true);
}

void DropComponentMouseGroup::itemDragExit(const SourceDetails& details)
{
    // An exit at (12, 40) leaves the flag set, so the next enter emits nothing; one at (0, 0)
    // clears it and emits the exit signals.
    if (details.localPosition != juce::Point<int>())
        return;
    SetDragEntered(false);
}

void DropComponentMouseGroup::InitAfterAllGUILoaded()
{
    if (mDragOverSignal != nullptr)
        (*mDragOverSignal)(0);
}

bool DropComponentMouseGroup::TryRegisterSignal(const std::string& name)
{
    if (name == "ItemDragEnterVoid" || name == "ItemDragExitVoid")
    {
        auto& holder = name == "ItemDragEnterVoid" ? mDragEnterSignal : mDragExitSignal;
        // The table keeps its first entry: a holder it points to must stay.
        if (holder != nullptr)
            return true;
        holder = std::make_unique<boost::signals2::signal<void()>>();
        RegisterSignal(name, holder.get());
        return true;
    }
    if (name == "ItemDragIsOverGroup")
    {
        if (mDragOverSignal != nullptr)
            return true;
        mDragOverSignal = std::make_unique<boost::signals2::signal<void(int)>>();
        RegisterSignal(name, mDragOverSignal.get());
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
