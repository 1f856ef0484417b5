/*
 * Keeps two point indices, the loop start and the loop end, in step with block parameters, pins
 * and a changing list of points. Outside loop mode the end index serves as the highlighted sustain
 * point. Parameter changes enter through UpdateViewFromModel, user edits through the pin callbacks
 * and the double click; both lead to PlacePin or SetHighlight. AddPoint, RemovePoint and the
 * layout overrides call the base editor first, because they then use its point count and
 * positions. The attributes must be read before UpdateAfterChildrenLoading, which fetches the
 * first parameter values.
 */
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
    const DeclarativeUI::ParamListInfo& info)
    : BasicMultiPointEnvelopEditor(name, generator, info)
{
    mPins[0] = std::make_unique<LooperPin>(name + "StartPin", 0, this);
    mPins[1] = std::make_unique<LooperPin>(name + "EndPin", 1, this);
}

LoopableMultipointEnvelopEditor::~LoopableMultipointEnvelopEditor()
{
    // The pins are destroyed before the base component, so they leave its child list while both
    // still exist. JUCE ignores a component that is not a child, which covers an editor destroyed
    // before UpdateAfterChildrenLoading added them.
    for (auto& pin : mPins)
        removeChildComponent(pin.get());
}

std::unique_ptr<LoopableMultipointEnvelopEditor>
LoopableMultipointEnvelopEditor::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto editor = std::make_unique<LoopableMultipointEnvelopEditor>(name, &builder, info);
    editor->SetEnvelopeEditorAttributes(node, context);
    return editor;
}

void LoopableMultipointEnvelopEditor::SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    BasicMultiPointEnvelopEditor::SetEnvelopeEditorAttributes(node, context);
    for (std::size_t p = 0; p < mNames.size(); ++p)
    {
        // Titles are matched by substring and the first fitting branch wins; if several parameters
        // fit the same branch, the last one counts. What is stored is the position in mNames, not
        // a parameter id. It stays -1 when no title fits, which turns the related reads and writes
        // off.
        const std::string& title = mNames[p];
        if (title.find("Sustain Point") != std::string::npos)
            mSustainPosition = static_cast<int>(p);
        else if (title.find("Loop Start") != std::string::npos)
            mLoopStartPosition = static_cast<int>(p);
        else if (title.find("Display Sust Point") != std::string::npos)
            mDisplayPosition = static_cast<int>(p);
    }
    ReadLooperPinAttributes(node, context);
}

// -- Parameters ----------------------------------------------------------------------------

float LoopableMultipointEnvelopEditor::Normalised(int index) const
{
    // The divisor is mMaxPoints - 1 and not the present count, so an index keeps its value when
    // points are added behind it. With mMaxPoints 17, index 4 gives 4 / 16 = 0.25. The check also
    // avoids dividing by zero.
    if (mMaxPoints <= 1 || index <= 0)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(mMaxPoints - 1);
}

void LoopableMultipointEnvelopEditor::WriteLoopStart()
{
    if (mLoopStartPosition >= 0)
        Write(mLoopStartPosition, Normalised(mLoopStart));
}

void LoopableMultipointEnvelopEditor::WriteSustain(int index)
{
    if (mSustainPosition >= 0)
        Write(mSustainPosition, Normalised(index));
}

int LoopableMultipointEnvelopEditor::AllowedEnd() const
{
    // With 5 points this is 4 or 3. With two points and loopOnLastPoint off it is 0, and
    // SetSustainPoint then refuses every index.
    return loopOnLastPoint ? mNbPoints - 1 : mNbPoints - 2;
}

// -- Pins ----------------------------------------------------------------------------------

int LoopableMultipointEnvelopEditor::PinSide() const
{
    return std::max(juce::roundToInt(static_cast<float>(getHeight()) * pinSize), 1);
}

void LoopableMultipointEnvelopEditor::PlacePin(int pin)
{
    LooperPin& component = GetPin(pin);
    const int index = pin == 0 ? mLoopStart : mLoopEnd;
    const int width = component.getWidth();
    const bool valid = index >= 0 && index < mNbPoints;
    // The start pin has its left edge on the point, the end pin its right edge: for a point at x =
    // 100 and pins 12 wide they go to 100 and 88. The width must therefore be set before this
    // call. An index without a point uses -1 as x, which puts the end pin wholly outside the left
    // border.
    if (pin == 0)
        component.setTopLeftPosition(valid ? Cx(index) : -1, 0);
    else
        component.setTopLeftPosition((valid ? Cx(index) : -1) - width, 0);
    Repaint();
}

void LoopableMultipointEnvelopEditor::ShowPins(bool on)
{
    for (auto& pin : mPins)
    {
        // Coming to the front must not take the keyboard focus, hence the false. A pin that is
        // switched off also stops taking clicks, so it cannot block the points under it.
        if (on)
            pin->toFront(false);
        else
            pin->toBack();
        pin->setVisible(on);
        pin->setEnabled(on);
        pin->setInterceptsMouseClicks(on, on);
    }
}

void LoopableMultipointEnvelopEditor::SetHighlight(int point, bool on)
{
    if (point < 0 || point >= mNbPoints)
        return;
    DraggablePoint& handle = GetPoint(point);
    handle.look.filled = on;
    handle.Repaint();
}

void LoopableMultipointEnvelopEditor::PinPressed(int pin)
{
    // The first pin pressed owns the drag until it is released. PinDragged ignores the other one
    // meanwhile, and releasing that other pin does not end the drag.
    if (mDraggedPin < 0)
        mDraggedPin = pin;
}

int LoopableMultipointEnvelopEditor::PinReleased(int pin)
{
    if (mDraggedPin == pin)
        mDraggedPin = -1;
    return pin;
}

void LoopableMultipointEnvelopEditor::PinDragged(int pin, juce::Point<int> position)
{
    if (pin != mDraggedPin || mNbPoints == 0)
        return;
    // The start pin hangs right of its point, the end pin left of it.
    const int anchor = pin == 0 ? position.x : position.x + GetPin(pin).getWidth();
    // The strict comparison keeps the lower index when two points are equally near.
    int nearest = 0;
    for (int k = 1; k < mNbPoints; ++k)
        if (std::abs(Cx(k) - anchor) < std::abs(Cx(nearest) - anchor))
            nearest = k;
    if (nearest == (pin == 0 ? mLoopStart : mLoopEnd))
        return;
    if (pin == 0)
    {
        // The start stops one point before the end, or on it if empty loops are allowed: with
        // mLoopEnd 3, a drag to point 5 gives 2 or 3.
        mLoopStart = std::max(std::min(nearest, supportEmptyLoop ? mLoopEnd : mLoopEnd - 1), 0);
        WriteLoopStart();
    }
    else
    {
        // The limit set by the start is applied first and AllowedEnd last, so the latter wins.
        // With 6 points, loopOnLastPoint off and the start on 2, a drag to point 5 gives 4, and a
        // drag to point 1 gives 3, or 2 with empty loops.
        const int index = std::max(nearest, supportEmptyLoop ? mLoopStart : mLoopStart + 1);
        mLoopEnd = std::min(index, AllowedEnd());
        WriteSustain(mLoopEnd);
    }
    PlacePin(pin);
}

// -- Sustain and loop ----------------------------------------------------------------------

void LoopableMultipointEnvelopEditor::SetSustainPoint(int point, bool writeParameter)
{
    if (point < 1 || point > AllowedEnd())
        return;
    // The start gives way to the new point: start 3 and point 2 give start 1. Since point is at
    // least 1, the result cannot be negative. This write happens even with writeParameter false,
    // as that flag covers the sustain value alone.
    if (mLoopStart >= point && mLoopStart > 0)
    {
        mLoopStart = point - 1;
        WriteLoopStart();
    }
    mLoopEnd = point;
    if (!mLoopMode)
    {
        for (int k = 0; k < mNbPoints; ++k)
            SetHighlight(k, false);
        SetHighlight(point, true);
    }
    if (writeParameter)
        WriteSustain(point);
    Repaint();
}

void LoopableMultipointEnvelopEditor::OnPointDoubleClicked(DraggablePoint&, int index, const juce::MouseEvent&)
{
    if (mLoopMode)
        return;
    SetSustainPoint(index, true);
    Repaint();
}

void LoopableMultipointEnvelopEditor::LoopEndChanged()
{
    if (mSustainPosition < 0)
        return;
    // Both parameters can change together, so the start is read again before the end is checked
    // against it. Its pin is not moved by this read.
    if (mLoopStartPosition >= 0)
        mLoopStart = std::max(DiscreteAt(mLoopStartPosition), 0);
    const int end = DiscreteAt(mSustainPosition);
    const int last = mNbPoints - 1;
    if (!mLoopMode)
    {
        // A sustain point on the last point is moved back and written: with 5 points, 4 becomes 3.
        // Otherwise the value came from the parameter and needs no writing.
        if (end == last && !loopOnLastPoint)
            SetSustainPoint(last - 1, true);
        else
            SetSustainPoint(end, false);
        return;
    }
    if (end == mLoopEnd)
        return;
    // The end has met or passed the start. With the start on 0 and no empty loops there is no room
    // below, so the end goes to 1 and is written. Otherwise the new end stands and the start
    // yields: start 4 and end 3 give start 2, or 3 with empty loops.
    if (mLoopStart >= end && !(mLoopStart < 0 && supportEmptyLoop))
    {
        if (mLoopStart < 1 && !supportEmptyLoop)
        {
            mLoopEnd = mLoopStart + 1;
            WriteSustain(mLoopEnd);
        }
        else
        {
            mLoopEnd = end;
            mLoopStart = std::max(supportEmptyLoop ? end : end - 1, 0);
            WriteLoopStart();
            PlacePin(0);
        }
    }
    else if (end > AllowedEnd())
    {
        mLoopEnd = AllowedEnd();
        WriteSustain(mLoopEnd);
        CLOG("gui", CLog::kWarning, "[MSEG] Pt ", mLoopEnd);
    }
    else
        mLoopEnd = end;
    PlacePin(1);
}

void LoopableMultipointEnvelopEditor::SetLoopMode(bool on)
{
    mLoopMode = on;
    // In any other status the highlight stays as it is and no pins are shown; SetStatus calls this
    // method again on entering status 3.
    const bool editable = GetStatus() == 3;
    if (on)
    {
        if (editable)
            SetHighlight(mLoopEnd, false);
        PlacePin(0);
        PlacePin(1);
        if (editable)
            ShowPins(true);
    }
    else
    {
        if (editable)
            SetHighlight(mLoopEnd, true);
        ShowPins(false);
    }
    Repaint();
}

void LoopableMultipointEnvelopEditor::UpdateViewFromModel(int paramId)
{
    const int position = GetParamIdxFromId(paramId);
    if (position < 0)
        return;
    if (position == mSustainPosition)
    {
        LoopEndChanged();
        return;
    }
    if (position == mLoopStartPosition)
    {
        const int start = DiscreteAt(mLoopStartPosition);
        const int end = mSustainPosition >= 0 ? DiscreteAt(mSustainPosition) : mLoopEnd;
        // The end is read afresh even if the start turns out unchanged, because the fit tests
        // below compare against it.
        mLoopEnd = end;
        if (start == mLoopStart)
            return;
        const bool startFits = supportEmptyLoop ? start <= end : start < end;
        const bool endFits = end <= AllowedEnd();
        // Here the start is the value that changed, so it stands and the end yields: start 3 and
        // end 2 give end 4, or 3 with empty loops. LoopEndChanged settles the same conflict the
        // other way round.
        if (startFits && endFits)
            mLoopStart = start;
        else if (endFits)
        {
            mLoopStart = start;
            mLoopEnd = supportEmptyLoop ? start : start + 1;
            WriteSustain(mLoopEnd);
            PlacePin(1);
        }
        else
        {
            mLoopStart = std::max(supportEmptyLoop ? end : end - 1, 0);
            WriteLoopStart();
        }
        PlacePin(0);
        return;
    }
    if (position == mDisplayPosition)
    {
        SetLoopMode(ValueAt(mDisplayPosition) > 0.0f);
        return;
    }
    BasicMultiPointEnvelopEditor::UpdateViewFromModel(paramId);
}

// -- Keeping the loop on its points ---------------------------------------------------------

int LoopableMultipointEnvelopEditor::AddPoint(int x, int y, float tensionBefore, float tensionAfter, bool notify)
{
    const int added = BasicMultiPointEnvelopEditor::AddPoint(x, y, tensionBefore, tensionAfter, notify);
    if (added < 0 || !notify)
        return added;
    // Points from the inserted one on have moved up by one: a loop from 2 to 4 becomes 2 to 5
    // after an insertion at 3, and 3 to 5 after one at 2. The end moves before the start;
    // otherwise SetSustainPoint could find the start on the new end and pull it back.
    if (mLoopEnd >= added)
    {
        WriteSustain(mLoopEnd + 1);
        if (mLoopMode)
        {
            ++mLoopEnd;
            PlacePin(1);
        }
        else
            SetSustainPoint(mLoopEnd + 1, false);
    }
    if (mLoopStart >= added)
    {
        ++mLoopStart;
        WriteLoopStart();
        PlacePin(0);
    }
    return added;
}

void LoopableMultipointEnvelopEditor::RemovePoint(int i, bool notify)
{
    const int before = mNbPoints;
    BasicMultiPointEnvelopEditor::RemovePoint(i, notify);
    // An unchanged count means that the base removed nothing, so the indices must stay too.
    if (i <= 0 || !notify || mNbPoints == before)
        return;
    if (mLoopStart >= i)
    {
        mLoopStart = std::max(mLoopStart - 1, 0);
        WriteLoopStart();
        PlacePin(0);
    }
    if (mLoopEnd < i)
        return;
    // The start may already have moved down, and this test uses its new value. A loop from 2 to 4
    // becomes 2 to 3 when point 3 goes. A loop from 2 to 3 that loses point 3 keeps its indices,
    // since the next point has slid into place 3, unless that is now the last point.
    if (mLoopEnd != mLoopStart + 1)
    {
        WriteSustain(mLoopEnd - 1);
        if (mLoopMode)
        {
            --mLoopEnd;
            PlacePin(1);
        }
        else
            SetSustainPoint(mLoopEnd - 1, false);
    }
    else if (mLoopEnd + 1 == mNbPoints)
    {
        if (mLoopMode)
        {
            mLoopEnd = mLoopStart;
            // A loop that started on the first point stays on it.
            mLoopStart = std::max(mLoopEnd - 1, 0);
            PlacePin(0);
            PlacePin(1);
            WriteSustain(mLoopEnd);
        }
        WriteLoopStart();
    }
}

void LoopableMultipointEnvelopEditor::UpdatePointPosition(int i)
{
    BasicMultiPointEnvelopEditor::UpdatePointPosition(i);
    // PlacePin would dereference a missing pin.
    if (mPins[0] == nullptr)
        return;
    if (i == mLoopStart)
        PlacePin(0);
    if (i == mLoopEnd)
        PlacePin(1);
}

// -- Status, layout, drawing ---------------------------------------------------------------

void LoopableMultipointEnvelopEditor::SetStatus(int status)
{
    BasicMultiPointEnvelopEditor::SetStatus(status);
    if (status == 3)
    {
        // Applies the stored mode again, as SetLoopMode shows pins and highlight in this status
        // only.
        SetLoopMode(mLoopMode);
        SendLastPointPosition();
    }
    else
        ShowPins(false);
}

void LoopableMultipointEnvelopEditor::UpdateChildrenBounds()
{
    BasicMultiPointEnvelopEditor::UpdateChildrenBounds();
    const int side = PinSide();
    for (int pin = 0; pin < 2; ++pin)
    {
        // The size comes first because PlacePin subtracts the width for the end pin.
        GetPin(pin).setSize(side, side);
        PlacePin(pin);
    }
    Repaint();
}

void LoopableMultipointEnvelopEditor::UpdateAfterChildrenLoading()
{
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    const int side = PinSide();
    for (auto& pin : mPins)
    {
        pin->setSize(side, side);
        pin->setVisible(true);
        addAndMakeVisible(pin.get());
    }
    // The mode comes first because LoopEndChanged treats the sustain value differently in and out
    // of loop mode.
    for (const int position : {mDisplayPosition, mSustainPosition, mLoopStartPosition})
        if (position >= 0)
            UpdateViewFromModel(ParamId(position));
    // The pins were made visible above. Without a display parameter no update sets the mode, so
    // this call hides them when it is off.
    if (mDisplayPosition < 0)
        SetLoopMode(mLoopMode);
    // The sustain update reads the start first, so the start update alone
    // may not move its pin.
    PlacePin(0);
    PlacePin(1);
}

void LoopableMultipointEnvelopEditor::DrawBorder(juce::Graphics& g)
{
    const LooperPin& start = GetPin(0);
    const LooperPin& end = GetPin(1);
    if (!mLoopMode || !start.isVisible() || !end.isVisible())
        return;
    DrawLoop(start, end, g, getHeight(), 0);
}

} // namespace Corvane::JuceCorvaneLib
