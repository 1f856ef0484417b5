// CurveEditor: the mouse gesture and the drawing tools, with the preview
// the shape tools fill and the release commits.
#include "jucecorvanelib/src/widgets/editors/CurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// The curve must have been read as well: the tools index into mCurve directly.
bool CurveEditor::CanEdit() const
{
    return mEditing && mLoaded && IsCurveParamDataValid() && !mCurve.empty();
}

// Maps pixels to -1..1 on both axes with y pointing up: in a 200x100 editor, pixel (150, 25)
// becomes (0.5, 0.5). The clamps handle drags that leave the component, and the minimum size of 1
// prevents a division by zero.
juce::Point<float> CurveEditor::ToCurve(juce::Point<float> pixel) const
{
    const float w = std::max(1, getWidth());
    const float h = std::max(1, getHeight());
    return {std::clamp(2.0f * pixel.x / w - 1.0f, -1.0f, 1.0f), std::clamp(1.0f - 2.0f * pixel.y / h, -1.0f, 1.0f)};
}

// Rounds to the nearest point: with 48 points, -1 gives 0, 0 gives 24 and 1 gives 47.
int CurveEditor::IndexOf(float x) const
{
    const float half = static_cast<float>(GetPointCount() - 1) * 0.5f;
    return std::clamp(static_cast<int>(std::lround((x + 1.0f) * half)), 0, std::max(0, GetPointCount() - 1));
}

void CurveEditor::mouseDown(const juce::MouseEvent& e)
{
    CurveSmallView::mouseDown(e);
    mPrevious = mDragStart = ToCurve(e.position);
    if (mTool == kAfterExponential)
        mTool = kExponential;
    // Begun even when editing is off; mouseUp ends the edit on both of its paths, so the pair
    // stays balanced.
    if (CurveId() >= 0)
        GetParameterController(CurveId()).BeginEdit();
}

void CurveEditor::FillSegment(juce::Point<float> from, juce::Point<float> to, bool zero)
{
    // A slope between equal x values would divide by zero. The zero tool needs no slope, so it
    // still clears the point under the mouse.
    if (!zero && from.x == to.x)
        return;
    const juce::Point<float> left = from.x <= to.x ? from : to;
    const juce::Point<float> right = from.x <= to.x ? to : from;
    const float half = static_cast<float>(GetPointCount() - 1) * 0.5f;
    for (int i = IndexOf(left.x); i <= IndexOf(right.x); ++i)
    {
        if (zero)
        {
            mCurve[static_cast<std::size_t>(i)] = 0.0f;
            continue;
        }
        const float x = static_cast<float>(i) / half - 1.0f;
        // IndexOf rounds, so an end point can lie slightly outside the segment; the clamp stops it
        // from overshooting the end values.
        const float t = std::clamp((x - left.x) / (right.x - left.x), 0.0f, 1.0f);
        mCurve[static_cast<std::size_t>(i)] = left.y + (right.y - left.y) * t;
    }
}

// Freehand and zero change mCurve and send it at once. The shape tools only fill mPreview between
// mFirst and mLast, leaving mCurve intact so each drag event can start afresh.
void CurveEditor::ApplyTool(juce::Point<float> point)
{
    const int s = mFirst;
    const int e = mLast;
    const float y = point.y;
    const auto previewAt = [this](int i) -> float& { return mPreview[static_cast<std::size_t>(i)]; };
    switch (mTool)
    {
    case kFreehand:
    case kZero:
        FillSegment(mPrevious, point, mTool == kZero);
        mPrevious = point;
        // Written straight into the curve: the echo of this write is no undo step.
        mWrittenDuringDrag = true;
        SendCurve(false);
        return;
    case kLine:
        for (int i = s; i <= e; ++i)
            previewAt(i) = e == s ? mY1 : mY0 + (mY1 - mY0) * static_cast<float>(i - s) / static_cast<float>(e - s);
        break;
    case kExponential:
        if (e == s)
            return;
        for (int i = s; i <= e; ++i)
        {
            const float k = mCurvature;
            // The divisor scales the rise to run from 0 at s to exactly y at e. With curvature 1
            // the midpoint is already at about 0.62 of y.
            previewAt(i) = y * (1.0f - std::exp(-k * static_cast<float>(i - s) / static_cast<float>(e - s))) /
                           (1.0f - std::exp(-k));
        }
        break;
    case kSine:
        if (e == s)
            return;
        for (int i = s; i <= e; ++i)
            previewAt(i) = y * std::sin(juce::MathConstants<float>::twoPi * static_cast<float>(i - s) /
                                        static_cast<float>(e - s));
        break;
    case kNoise:
        for (int i = s; i <= e; ++i)
        {
            // The seed spans the signed 32-bit range, so the offset stays within about 0.215 times
            // y around the existing curve.
            previewAt(i) = std::clamp(mCurve[static_cast<std::size_t>(i)] + static_cast<float>(mSeed) * 1e-10f * y,
                                      -1.0f, 1.0f);
            // Multiplied as unsigned because wrapping is defined there, while signed overflow is
            // not.
            mSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(mSeed) * 196314165u + 907633515u);
        }
        break;
    case kSquare:
        // With s 10 and e 20, indexes 10 to 14 get -y and 15 to 20 get y.
        for (int i = s; i <= e; ++i)
            previewAt(i) = i >= s + (e - s) / 2 ? y : -y;
        break;
    default:
        return;
    }
    mPreviewShown = true;
}

void CurveEditor::mouseDrag(const juce::MouseEvent& e)
{
    CurveSmallView::mouseDrag(e);
    if (!CanEdit())
        return;
    const juce::Point<float> point = ToCurve(e.position);
    mX0 = mDragStart.x;
    mY0 = mDragStart.y;
    mX1 = point.x;
    mY1 = point.y;
    // Both coordinates are swapped together, so a line dragged leftwards keeps each height at its
    // own end.
    if (mX0 > mX1)
    {
        std::swap(mX0, mX1);
        std::swap(mY0, mY1);
    }
    mFirst = IndexOf(mX0);
    mLast = IndexOf(mX1);
    ApplyTool(point);
    // The base version refreshes the small view without rereading mCurve or recording an undo step
    // in mid-drag.
    CurveSmallView::UpdateViewFromModel(CurveId());
    BuildPaths();
    Repaint();
}

void CurveEditor::mouseUp(const juce::MouseEvent& e)
{
    CurveSmallView::mouseUp(e);
    if (!CanEdit())
    {
        if (CurveId() >= 0)
            GetParameterController(CurveId()).EndEdit();
        return;
    }
    // Only the shape tools leave their result in the preview; freehand and
    // zero already wrote theirs into the curve.
    if (mPreviewShown && mTool >= kLine && mTool <= kSquare)
        for (int i = IndexOf(mX0) + 1; i <= IndexOf(mX1); ++i)
            mCurve[static_cast<std::size_t>(i)] = mPreview[static_cast<std::size_t>(i)];
    if (mTool == kExponential)
        mTool = kAfterExponential;
    mX0 = mX1 = mY0 = mY1 = 0.0f;
    mDragStart = {};
    mPreviewShown = false;
    mFirst = mLast = 0;
    // The drag flag is still set here after a freehand or zero stroke, so the write is not
    // recorded on its own. PushUndoState then stores the whole gesture as one step, and only after
    // that is the flag cleared.
    SendCurve(false);
    PushUndoState();
    mWrittenDuringDrag = false;
    GetParameterController(CurveId()).EndEdit();
    BuildPaths();
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
