// Patching with the mouse: dragging a new cable out of a jack, lifting a
// cable's input end, and the drop that writes the cable parameters.

#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"

namespace Corvane::JuceCorvaneLib
{

// Goes through screen positions because a jack may be nested several levels below the manager.
// With the jack at (300, 200), the event at (5, 4) and the manager at (100, 50), the result is
// (205, 154).
juce::Point<int> CableManager::ToManager(const DeclarativeUI::SmartComponent& jack, const juce::MouseEvent& e) const
{
    return jack.getScreenPosition() + e.getPosition() - getScreenPosition();
}

// The first drag event starts the gesture and later ones move the loose end, so a plain click
// never leaves kIdle.
void CableManager::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e)
{
    if (jack == nullptr || e.mods.isRightButtonDown())
        return;
    const juce::Point<int> mouse = ToManager(*jack, e);
    EmitBase(kComponentDraggedY, mouse.y);
    if (mDragState != kIdle)
        FollowMouse(mouse);
    else
        StartDrag(jack, mouse);
}

void CableManager::FollowMouse(juce::Point<int> mouse)
{
    std::vector<CableRopePoint>& points = mCurrentCable->GetPoints();
    const std::size_t count = points.size();
    if (count < 2)
        return;
    const int dx = static_cast<int>(mouse.x - points.back().mPosition.x);
    const int dy = static_cast<int>(mouse.y - points.back().mPosition.y);
    const double last = static_cast<double>(count - 1);
    // Each inner point moves by its share of the end's shift, so the rope stretches instead of
    // kinking at the mouse. With 5 points and dx = 40, points 1 to 3 move by 10, 20 and 30, while
    // point 0 stays on the jack.
    for (std::size_t i = 1; i + 1 < count; ++i)
    {
        points[i].mPosition.x += dx * static_cast<double>(i) / last;
        points[i].mPosition.y += dy * static_cast<double>(i) / last;
    }
    points.back().mPosition = mouse.toDouble();
    mCurrentCable->UpdatePathIfMoved();
}

void CableManager::StartDrag(DeclarativeUI::SmartComponent* jack, juce::Point<int> mouse)
{
    // Dragging from an output writes no parameter until the drop, so no undo transaction is opened
    // here.
    if (const int p = FindOutputIndex(jack); p >= 0)
    {
        mDragState = kFromOutput;
        mDragJack = jack;
        SetJackBorders(true, false);
        mCurrentCable->GetStyle().SetColour(mOutputs[static_cast<std::size_t>(p)]->GetCableColour());
        const juce::Point<int> from = CentreOf(*jack);
        mCurrentCable->Reset(from.x, from.y, mouse.x, mouse.y);
        mCurrentCable->UpdatePathIfMoved();
    }
    else if (const int k = FindInputIndex(jack); k >= 0)
    {
        mDragJack = jack;
        // Read before WriteNone below overwrites it; the drop of a lifted cable writes this value
        // to the new input.
        mDragSourceIndex = GetCurrentIndex(k);
        const CableOutput* output = mDragSourceIndex > mNoneIndex ? GetOutput(mDragSourceIndex) : nullptr;
        mCurrentCable->GetStyle().SetColour(output != nullptr ? output->GetCableColour()
                                                              : juce::Colour(kUnconnectedColour));
        juce::Point<int> from;
        if (output != nullptr)
        {
            mDragState = kLiftedInput;
            from = CentreOf(*output);
            SetJackBorders(true, false);
        }
        else
        {
            mDragState = kFromUnconnectedInput;
            from = CentreOf(*jack);
            SetJackBorders(false, true);
        }
        mCurrentCable->Reset(from.x, from.y, mouse.x, mouse.y);
        // Opened before WriteNone so that unplugging and the later drop fall into one transaction.
        // If a group is already open, the flag stays false and EndGesture leaves that group to its
        // owner.
        if (!mUndoGestureOpen)
            if (IUndoSystem* undo = GetUndoSystem(); undo != nullptr && !undo->IsGroupOpen())
            {
                undo->BeginTransaction("", true);
                mUndoGestureOpen = true;
            }
        mCurrentCable->UpdatePathIfMoved();
        WriteNone(k);
    }
    else
        return;
    mCurrentCable->GetStyle().setVisible(true);
}

juce::Component* CableManager::FindDropTarget(juce::Point<int> point)
{
    // The deepest component may be a child of a jack, so the search climbs until it meets a jack
    // or reaches the manager.
    for (juce::Component* c = getComponentAt(point); c != nullptr && c != this; c = c->getParentComponent())
        if (FindInputIndex(c) >= 0 || FindOutputIndex(c) >= 0)
            return c;
    return nullptr;
}

void CableManager::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e)
{
    WakeSimulation();
    if (mDragState == kIdle || jack == nullptr)
        return;
    juce::Component* target = FindDropTarget(ToManager(*jack, e));
    const int targetInput = FindInputIndex(target);
    switch (mDragState)
    {
    case kFromUnconnectedInput:
        if (const int p = FindOutputIndex(target); p >= 0)
            WriteIndex(FindInputIndex(jack), p);
        break;
    // With input 2 lifted off value 5 and dropped on input 4, input 4 gets 5 and input 2 keeps the
    // none value written at the start. Dropped elsewhere, the cable stays unplugged.
    case kLiftedInput:
        if (targetInput >= 0)
            WriteIndex(targetInput, mDragSourceIndex);
        break;
    case kFromOutput:
        if (targetInput >= 0)
            WriteIndex(targetInput, FindOutputIndex(jack));
        break;
    default:
        break;
    }
    // Runs after the write, so the write is still inside the transaction, and also when the drop
    // missed.
    EndGesture();
}

void CableManager::EndGesture()
{
    if (mUndoGestureOpen)
    {
        mUndoGestureOpen = false;
        if (IUndoSystem* undo = GetUndoSystem())
            undo->EndTransaction(false);
    }
    SetJackBorders(false, false);
    if (mCurrentCable != nullptr)
        mCurrentCable->GetStyle().setVisible(false);
    mDragState = kIdle;
    mDragJack = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
