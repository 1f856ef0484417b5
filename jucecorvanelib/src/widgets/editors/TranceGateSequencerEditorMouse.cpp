// TranceGateSequencerEditor: hovering, pressing and dragging around the
// ring to paint, erase and tie steps, and stepping back over a drag.
#include "jucecorvanelib/src/widgets/editors/TranceGateSequencerEditor.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Tests the full segments one after the other, up to the count the geometry was laid out for,
// which is kept apart from the count in mPattern. A point that no segment contains gives nullopt,
// and hitTest and mouseDown rely on that.
std::optional<std::size_t> TranceGateSequencerEditor::StepAt(juce::Point<float> point) const
{
    const std::size_t n = std::min<std::size_t>(mGeometryCount, kMaxSteps);
    for (std::size_t i = 0; i < n; ++i)
        if (mSteps[i].full.contains(point))
            return i;
    return std::nullopt;
}

std::size_t TranceGateSequencerEditor::StepAtAngle(float angle) const
{
    // At least 1, so that n - 1 below cannot wrap round when the count is 0.
    const std::size_t n = std::clamp<std::size_t>(mGeometryCount, 1, kMaxSteps);
    // The first match is the right step only because the end angles rise with the index.
    for (std::size_t i = 0; i < n; ++i)
        if (mSteps[i].endAngle >= angle)
            return i;
    // Rounding may leave the last end angle just below a full turn.
    return n - 1;
}

bool TranceGateSequencerEditor::hitTest(int x, int y)
{
    // JUCE passes clicks off the segments on to whatever lies behind, so the hole and the corners
    // of the bounds stay open to other components.
    return StepAt({static_cast<float>(x), static_cast<float>(y)}).has_value();
}

void TranceGateSequencerEditor::SetHovered(std::optional<std::size_t> step)
{
    if (step == mHovered)
        return;
    mHovered = step;
    Repaint();
}

void TranceGateSequencerEditor::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    // While a drag runs, mHovered holds the step it last reached, and mouseDrag compares against
    // that.
    if (mDragMode == kNoDrag)
        SetHovered(StepAt(e.position));
}

void TranceGateSequencerEditor::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    SetHovered(std::nullopt);
}

void TranceGateSequencerEditor::ClearTiesAround(std::size_t step)
{
    const std::size_t n = std::clamp<std::size_t>(mPattern.count, 1, kMaxSteps);
    // ties[i] joins step i to step i + 1, so a step has a tie on either side. Adding n keeps the
    // unsigned sum from going below zero: with 16 steps, step 0 clears ties[15] and ties[0].
    mPattern.ties[(step + n - 1) % n] = 0;
    mPattern.ties[step] = 0;
}

void TranceGateSequencerEditor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    mDragMode = kNoDrag;
    mPressed = StepAt(e.position);
    if (!mPressed)
        return;
    // The pointer is over the pressed step: a drag counts its neighbours from it.
    SetHovered(mPressed);
    const std::size_t step = *mPressed;
    // Read before the edit below: mouseUp needs it to tell a click on an on step, and StartDrag to
    // choose between tied and plain painting.
    mPressedWasOn = mPattern.on[step] != 0;
    // A left press on a step that is already on changes nothing yet, since it may become a tied
    // drag. mouseUp switches the step off if no drag came of it.
    if (e.mods.isLeftButtonDown() && !mPressedWasOn)
    {
        mPattern.on[step] = 1;
        WritePattern();
    }
    else if (e.mods.isRightButtonDown() && mPressedWasOn)
    {
        mPattern.on[step] = 0;
        ClearTiesAround(step);
        WritePattern();
    }
}

void TranceGateSequencerEditor::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    if (mDragMode == kNoDrag && mPressed && mPressedWasOn && !e.mods.isRightButtonDown() &&
        StepAt(e.position) == mPressed)
    {
        mPattern.on[*mPressed] = 0;
        ClearTiesAround(*mPressed);
        WritePattern();
    }
    mDragMode = kNoDrag;
    mPressed.reset();
}

void TranceGateSequencerEditor::StartDrag(bool backwards, bool rightButton)
{
    mDragMode = rightButton ? kErase : (mPressedWasOn ? kPaintTied : kPaintOn);
    mBackwards = backwards;
    mReversing = false;
    // Taken after the press has made its own edit, so stepping back restores the neighbours but
    // keeps what the press did.
    mSnapshot = mPattern;
}

void TranceGateSequencerEditor::StepBack(std::size_t left, bool backwards)
{
    const std::size_t n = std::clamp<std::size_t>(mPattern.count, 1, kMaxSteps);
    // Undoes one painted step, the one the pointer has just left. Example: a tied drag went from 4
    // to 6 and returns to 5. Then left is 6, on[6] comes back from the snapshot, and so does
    // ties[5], the tie between 5 and 6.
    mPattern.on[left] = mSnapshot.on[left];
    if (mPattern.on[left] == 0)
        ClearTiesAround(left);
    if (backwards)
    {
        const std::size_t before = (left + n - 1) % n;
        mPattern.ties[before] = mSnapshot.ties[before];
    }
    else if (left + 1 < n)
    {
        mPattern.ties[left] = mSnapshot.ties[left];
    }
}

void TranceGateSequencerEditor::PaintStep(std::size_t step, bool backwards)
{
    const std::size_t n = std::clamp<std::size_t>(mPattern.count, 1, kMaxSteps);
    if (mDragMode == kErase)
    {
        mPattern.on[step] = 0;
        ClearTiesAround(step);
        return;
    }
    mPattern.on[step] = 1;
    if (mDragMode != kPaintTied)
        return;
    // Going backwards the pointer came from step + 1, so the tie belongs to the step just entered;
    // going forwards it belongs to the one before.
    if (backwards)
    {
        if (step + 1 < n)
            mPattern.ties[step] = 1;
    }
    else if (step > 0)
    {
        // A tie never runs from the last step round to the first.
        mPattern.ties[step - 1] = 1;
    }
}

void TranceGateSequencerEditor::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    if (!mPressed)
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // With the arguments in this order the angle is 0 at 12 o'clock and grows clockwise. Right of
    // the centre gives pi/2; left of it gives -pi/2, which the next lines turn into 3pi/2.
    float angle = std::atan2(e.position.x - w / 2.0f, h / 2.0f - e.position.y);
    if (angle < 0.0f)
        angle += juce::MathConstants<float>::twoPi;
    const std::size_t step = StepAtAngle(angle);
    // Must be read before SetHovered overwrites it.
    const std::optional<std::size_t> previous = mHovered;
    SetHovered(step);
    if (!previous || *previous == step)
        return;
    const std::size_t n = std::clamp<std::size_t>(mGeometryCount, 1, kMaxSteps);
    const bool backwards = step == (*previous + n - 1) % n;
    const bool forwards = step == (*previous + 1) % n;
    // Only moves to a direct neighbour edit. A jump over several steps just moves the hover, and
    // the next move counts from there.
    if (!backwards && !forwards)
        return;
    if (mDragMode == kNoDrag)
        StartDrag(backwards, e.mods.isRightButtonDown());
    else if (backwards != mBackwards)
    {
        mBackwards = backwards;
        mReversing = !mReversing;
    }
    if (mReversing)
    {
        StepBack(*previous, backwards);
        // Back at the pressed step nothing is left to undo, so going on in the same direction
        // paints beyond it.
        if (step == *mPressed)
            mReversing = false;
    }
    else
    {
        PaintStep(step, backwards);
    }
    WritePattern();
}

} // namespace Corvane::JuceCorvaneLib
