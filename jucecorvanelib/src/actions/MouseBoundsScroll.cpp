/*
 * Scrolls the time ruler while a point of the watched editor is dragged close to a side of the
 * visible area. Each drag report runs a tick at once and starts the timer, so scrolling goes on
 * while the pointer rests. A tick first replays the last drag event with the origin shifted by the
 * stored step, then computes the next step and scrolls by it. Mouse up stops the timer, and a
 * deleted editor or ruler makes the next tick stop it.
 */
#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"
#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<MouseBoundsScroll> MouseBoundsScroll::Create(XmlNode& node, const std::string& title,
                                                             DeclarativeUI::SShared& context)
{
    const std::string draggedName = context.GetRequiredAttribute("dragged-comp", &node, nullptr, {});
    const auto dragged = context.components.find(draggedName);
    if (dragged == context.components.end() || dragged->second == nullptr)
        CORVANE_THROW("Dragged Comp " + draggedName + " not found for MouseBoundsScroll " + title);
    // Components are stored by their base type, so this cast is what shows that the named one can
    // report a drag. The constructor repeats it and keeps the result.
    if (dynamic_cast<IMouseBoundsScrollComp*>(dragged->second) == nullptr)
        CORVANE_THROW("Dragged Comp " + draggedName + " is not a IMouseDragAutoComp ");
    const std::string rulerName = context.GetRequiredAttribute("time-ruler", &node, nullptr, {});
    const auto ruler = context.components.find(rulerName);
    if (ruler == context.components.end() || ruler->second == nullptr)
        CORVANE_THROW("TimeRuler " + rulerName + " not found for MouseBoundsScroll " + title);
    auto* timeRuler = dynamic_cast<TimeRuler*>(ruler->second);
    if (timeRuler == nullptr)
        CORVANE_THROW("TimerRuler " + rulerName + " is not a TimeRuler ");
    return std::make_unique<MouseBoundsScroll>(title, dragged->second, timeRuler);
}

MouseBoundsScroll::MouseBoundsScroll(const std::string& title, SmartComponent* dragged, TimeRuler* ruler)
    : ISmartComponentListener(title), mRuler(ruler), mDragged(dragged)
{
    if (dragged == nullptr)
        CORVANE_THROW("Dragged Comp  is NULL ");
    if (ruler == nullptr)
        CORVANE_THROW("TimeRuler is NULL " + title);
    mEditor = dynamic_cast<IMouseBoundsScrollComp*>(dragged);
    if (mEditor == nullptr)
        CORVANE_THROW("Dragged Comp " + dragged->getName().toStdString() + " is not a IMouseDragAutoComp ");
    mDragged->AddListener(this);
}

// The editor is still registered with only while mDragged is set; its deletion report clears the
// pointer, so RemoveListener never reaches a dead component.
MouseBoundsScroll::~MouseBoundsScroll()
{
    stopTimer();
    if (mDragged != nullptr)
        mDragged->RemoveListener(this);
}

// Works in view coordinates: ruler x plus drag value. With x -300, visible width 400, ruler width
// 1000, half 5 and drag value 698, p is 398, past 395, so the step is -3.
int MouseBoundsScroll::ComputeStep() const
{
    if (mRuler == nullptr || mEditor == nullptr)
        return 0;
    const auto* point = dynamic_cast<const DraggablePoint*>(mEditor->GetDraggedComponent(mEditor->GetDragIndex()));
    const int half = point != nullptr ? static_cast<int>(point->GetDiameter() * 0.5f) : 0;
    const int x = mRuler->getX();
    const int visible = mRuler->GetVisibleWidth();
    const int width = mRuler->getWidth();
    const int p = mEditor->GetDragValue() + x;
    int d = 0;
    if (p < half)
        d = half - p;
    else if (p > visible - half)
        d = visible - half - p;
    // Clamps the left end: with x -2 and d 6 the ruler would start at 4, leaving a gap, so only 2
    // is returned.
    if (x + d > 0)
        return -x;
    if (x + d < visible - width)
        return visible - width - x;
    return d;
}

void MouseBoundsScroll::timerCallback()
{
    // An editor gone while a tick was due: nothing to follow any more.
    if (mRuler == nullptr || mEditor == nullptr)
    {
        stopTimer();
        return;
    }
    mInTick = true;
    const auto& event = mEditor->GetLastDragEvent();
    if (mStep != 0 && mEditor->GetDragIndex() != -1 && event.has_value())
    {
        if (auto* point = dynamic_cast<DraggablePoint*>(mEditor->GetDraggedComponent(mEditor->GetDragIndex())))
        {
            // Offsets the scroll of the step before: with a step of -3, an origin of 100 becomes
            // 103.
            point->SetDragOriginX(point->GetDragOriginX() - mStep);
            // Copied because event is a reference, and the replayed drag may make the editor store
            // another one.
            const juce::MouseEvent drag = *event;
            point->mouseDrag(drag);
        }
    }
    // Tested again because the replayed drag runs foreign code that can delete the editor or the
    // ruler.
    if (mRuler != nullptr && mEditor != nullptr)
    {
        mStep = ComputeStep();
        if (mStep != 0)
            mRuler->ScrollBy(mStep);
    }
    mInTick = false;
}

void MouseBoundsScroll::onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&)
{
    if (mRuler == nullptr && mEditor == nullptr)
        return;
    // A drag reported from inside the replay must not start another tick, or the two would
    // recurse.
    if (!mInTick)
        timerCallback();
    if (isTimerRunning())
        return;
    mStep = ComputeStep();
    startTimer(kTickMs);
}

void MouseBoundsScroll::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
    stopTimer();
}

// Both pointers refer to the same object, so they are cleared together.
void MouseBoundsScroll::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mDragged)
        return;
    mDragged = nullptr;
    mEditor = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
