#pragma once

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"

#include <cstddef>

namespace Corvane::JuceCorvaneLib
{

/** A widget that follows one free zerod roll: linked once the whole GUI is
    loaded, it hears the roll's notes and ranges and can push its own edits
    back. It unregisters itself when destroyed and forgets a roll that was
    destroyed first, so neither ever calls the other after it is gone. */
template <std::size_t N>
class FreeZerodRollFollower : public FreeZerodRollListener<N>
{
public:
    FreeZerodRollFollower() = default;
    FreeZerodRollFollower(const FreeZerodRollFollower&) = delete;
    FreeZerodRollFollower& operator=(const FreeZerodRollFollower&) = delete;

    FreeZerodRoll<N>* GetRoll() const { return mRoll.getComponent(); }
    bool IsLinked() const { return GetRoll() != nullptr; }
    /** Called by a roll being destroyed, before its own members go: a
        follower destroyed later (a child of the roll) must not reach it. */
    void ForgetRoll() { mRoll = nullptr; }

    /** Shows the list in the roll's working copy; the other followers see it. */
    void PushNotesToRoll(const FreeNoteList& list)
    {
        if (FreeZerodRoll<N>* roll = GetRoll())
            roll->PushNotes(list, this);
    }
    void PushRangeToRoll(const FreeRange& range)
    {
        if (FreeZerodRoll<N>* roll = GetRoll())
            roll->PushRange(range, this);
    }

protected:
    ~FreeZerodRollFollower() { Unlink(); }

    /** Follows roll (null: none) from now on. */
    void Link(FreeZerodRoll<N>* roll)
    {
        Unlink();
        mRoll = roll;
        if (roll == nullptr)
            return;
        roll->AddFollower(this);
        // What the roll already shows (a GUI opened over stored notes).
        this->NotesChanged(roll->Model().CurrentList());
        const FreeRange& range = roll->Model().SelectionRange();
        this->RangeChanged(range.start, range.end);
    }
    void Unlink()
    {
        if (FreeZerodRoll<N>* roll = GetRoll())
            roll->RemoveFollower(this);
        mRoll = nullptr;
    }

private:
    juce::Component::SafePointer<FreeZerodRoll<N>> mRoll;
};

} // namespace Corvane::JuceCorvaneLib
