/*
 * Extends an envelope editor by overriding its parameter, mouse and paint hooks and handing on to
 * the base what no tool claims. SetEnvelopeEditorAttributes finds the positions of the tool
 * parameters. UpdateViewFromModel compares against them to draw targets, blend levels or switch
 * the drawing tool, and the mouse methods stamp or delete points. Stamping and band deletion both
 * read mPositions, a copy of the point centres that the listener callbacks maintain and
 * SyncPositions checks before use. Attributes must be read before parameter updates arrive: until
 * then no position is known and each update goes to the base.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/MsegCursorImages.h"

#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Two tools over a multi-segment envelope editor (the template argument,
    a BasicMultiPointEnvelopEditor or one derived from it):
    - regeneration: a rising "Regen On" draws a random target level per
      point; "Regen Amount" then blends every level between the levels of
      that moment and the targets;
    - drawing: while "Drawing Tool" is non-zero, a press or drag stamps a
      step or a ramp into the grid column under the pointer with four
      points; a right-button drag selects a band of x and deletes its
      points on release.
    The point centres are kept as an envelope listener of its own editor.
    Message thread only; the random engine is per editor. */
template <typename Editor>
class MsegRegenDrawingFeature : public Editor, public IMultiPointEnvelopeEditor::EnvelopeListener
{
public:
    // The value of the "Drawing Tool" parameter is stored in mTool as it comes, so the order of
    // these entries has to match the parameter's values.
    enum Tool : int
    {
        kNoTool,
        kStep,
        kRampUp,
        kRampDown
    };

    MsegRegenDrawingFeature(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                            const DeclarativeUI::ParamListInfo& info)
        : Editor(name, generator, info)
    {
    }
    // Base classes are destroyed in reverse order, so the listener part dies before Editor does.
    // Leaving the list here keeps Editor from holding a pointer to a dead listener while it is
    // torn down.
    ~MsegRegenDrawingFeature() override { this->RemoveEnvelopeListener(this); }

    /** The element's editor with its tools. Throws as the editor does. */
    static std::unique_ptr<MsegRegenDrawingFeature> Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
    {
        DeclarativeUI::SShared& context = builder.GetContext();
        DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
        auto editor = std::make_unique<MsegRegenDrawingFeature>(name, &builder, info);
        // Done after construction, because a virtual call made from Editor's constructor would not
        // reach the override in this class.
        editor->SetEnvelopeEditorAttributes(node, context);
        return editor;
    }

    void SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context) override
    {
        Editor::SetEnvelopeEditorAttributes(node, context);
        // Positions in the parameter list are stored, not parameter ids. The amount is matched as
        // a substring, so its name may carry extra text, while the other two must match exactly. A
        // tool whose name is absent keeps -1 and stays inactive; of two matching names the later
        // one wins.
        for (std::size_t p = 0; p < this->mNames.size(); ++p)
        {
            const std::string& name = this->mNames[p];
            if (name == "Regen On")
                mRegenOnIndex = static_cast<int>(p);
            else if (name.find("Regen Amount") != std::string::npos)
                mRegenAmountIndex = static_cast<int>(p);
            else if (name == "Drawing Tool")
                mDrawingToolIndex = static_cast<int>(p);
        }
        if (const XmlAttribute* colour = XMLUtils::FindAttribute("cursor-color", &node, context.GetStyledNode(&node)))
            mCursorColour = ZColour::GetColourFromAttribute(colour, context);
        this->AddEnvelopeListener(this);
    }

    void UpdateAfterChildrenLoading() override
    {
        Editor::UpdateAfterChildrenLoading();
        RebuildPositions();
        mDrawingImage = MsegCursorImages::Make(MsegCursorImages::kDrawing, mCursorColour, this->getLookAndFeel());
        mSelectionImage = MsegCursorImages::Make(MsegCursorImages::kSelection, mCursorColour, this->getLookAndFeel());
        // The hot spot is the bottom left pixel of the image, since rows count from the top: x is
        // 0 and y is kSize - 1.
        mDrawingCursor = juce::MouseCursor(mDrawingImage, 0, MsegCursorImages::kSize - 1);
        mSelectionCursor = juce::MouseCursor(mSelectionImage, 0, MsegCursorImages::kSize - 1);
    }

    void UpdateViewFromModel(int paramId) override
    {
        const int position = this->GetParamIdxFromId(paramId);
        // The test for a negative position matters because an undeclared tool has index -1, which
        // an unknown parameter would otherwise match. While the editor is hidden the update goes
        // to the base and mRegenOn keeps its value.
        if (position >= 0 && position == mRegenOnIndex && this->isVisible())
        {
            const bool on = this->ValueAt(position) > 0.5f;
            // Only a change from off to on draws targets. The updates 0, 1, 1, 0, 1 regenerate
            // twice, at the second and the fifth.
            if (on && !mRegenOn)
                Regenerate();
            mRegenOn = on;
            return;
        }
        if (position >= 0 && position == mRegenAmountIndex && mRegenOn && this->isVisible())
        {
            const float d = this->ValueAt(position);
            // New targets leave the curve alone until the amount differs from the last one
            // blended. A repeated amount costs no rewrite of the point parameters.
            if (d != mLastAmount)
                Blend(d);
            mLastAmount = d;
            return;
        }
        if (position >= 0 && position == mDrawingToolIndex)
        {
            mTool = this->DiscreteAt(position);
            this->setMouseCursor(mTool != kNoTool ? mDrawingCursor : juce::MouseCursor::CrosshairCursor);
            return;
        }
        Editor::UpdateViewFromModel(paramId);
    }

    // -- Envelope listener --------------------------------------------------------------------
    void OnEnvelopePointAdded(int index) override
    {
        // A single insertion is enough only when the list lags by exactly the new point. With 5
        // centres and 6 points the centre is inserted; with 4 centres and 6 points other changes
        // were missed, so the whole list is read again.
        if (static_cast<int>(mPositions.size()) != this->mNbPoints - 1)
        {
            RebuildPositions();
            return;
        }
        // The position is clamped to 0 up to the list size. The size itself is a valid place to
        // insert and appends the centre.
        const auto at = std::min(static_cast<std::size_t>(std::max(index, 0)), mPositions.size());
        mPositions.insert(mPositions.begin() + static_cast<std::ptrdiff_t>(at), CentreOf(index));
    }
    /** Answers without changing the list: a later listener may still veto. */
    bool CanRemoveEnvelopePoint(int index) override
    {
        // A completed removal has no callback here that shortens the list, so it may still be one
        // too long from the last one. Without this step the range test could accept an index that
        // no longer exists.
        SyncPositions();
        return index >= 0 && index < static_cast<int>(mPositions.size());
    }
    void OnEnvelopePointMoved(DraggablePoint&, int index) override
    {
        SyncPositions();
        if (index >= 0 && index < static_cast<int>(mPositions.size()))
            mPositions[static_cast<std::size_t>(index)] = CentreOf(index);
    }

    // -- Mouse ------------------------------------------------------------------------------------
    void mouseDown(const juce::MouseEvent& e) override
    {
        mDownX = juce::roundToInt(e.position.x);
        // The band starts with no width, and only a right-button drag widens it. mouseUp takes a
        // positive width as the sign that points are to be deleted.
        mSelection = {mDownX, 0, 0, this->getHeight()};
        if (e.mods.isRightButtonDown())
        {
            this->setMouseCursor(mSelectionCursor);
            return;
        }
        // A drawing tool without grid columns edits nothing.
        if (mTool != kNoTool && this->mGridColumns <= 0)
            return;
        // The base handler can run callbacks that delete this component. The pointer then turns
        // null, and it has to be tested before mTool or any other member is read.
        juce::Component::SafePointer<juce::Component> self(this);
        Editor::mouseDown(e);
        if (self != nullptr && mTool != kNoTool)
            DrawInCell(e);
    }

    void mouseDrag(const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown())
        {
            const int x = juce::roundToInt(e.position.x);
            // The band has to have a positive width in both directions of the drag. A press at 120
            // dragged to 80 gives left 80 and width 40, which covers 80 to 120.
            mSelection = {std::min(mDownX, x), 0, juce::roundToInt(std::abs(e.position.x - e.mouseDownPosition.x)),
                          this->getHeight()};
            this->Repaint();
            return;
        }
        if (mTool != kNoTool)
            DrawInCell(e);
        else
            Editor::mouseDrag(e);
    }

    void mouseUp(const juce::MouseEvent& e) override
    {
        if (mSelection.getWidth() > 0)
        {
            SyncPositions();
            const int left = mSelection.getX();
            const int right = mSelection.getRight();
            // Going backwards keeps the indices still to be visited valid, since a removal shifts
            // only the points after it. Point 0 is never removed. Both edges of the band count as
            // inside.
            for (int i = static_cast<int>(mPositions.size()) - 1; i >= 1; --i)
            {
                const int x = mPositions[static_cast<std::size_t>(i)].x;
                if (x >= left && x <= right)
                    this->RemovePoint(i, true);
            }
            mSelection = {};
            this->Repaint();
        }
        else
        {
            mSelection = {};
            Editor::mouseUp(e);
        }
        // No column has index -1, so the next press collects its points anew even in the column
        // just drawn.
        mLastCell = -1;
        this->setMouseCursor(mTool != kNoTool ? mDrawingCursor : juce::MouseCursor::CrosshairCursor);
    }

    void DrawBorder(juce::Graphics& g) override
    {
        Editor::DrawBorder(g);
        if (mSelection.getWidth() > 0)
        {
            // The cast selects the overload that takes alpha from 0 to 255, where 38 is about 15
            // percent opaque; the other overload expects a float from 0 to 1. The band is painted
            // after the base border and so lies over it.
            g.setColour(mCursorColour.withAlpha(static_cast<juce::uint8>(38)));
            g.fillRect(mSelection);
        }
    }

    // -- Tools --------------------------------------------------------------------------------------
    /** New random targets from the current levels; writes nothing. */
    void Regenerate()
    {
        const int P = this->mNbPoints;
        mStart.assign(static_cast<std::size_t>(P), 0.0f);
        mTarget.assign(static_cast<std::size_t>(P), 0.0f);
        // The offset may push a target outside 0 to 1. Targets are kept unclamped and Blend limits
        // only the result: from 0.5 to 1.3, an amount of 0.5 gives 0.9 and an amount of 1 gives
        // 1.0.
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        for (int i = 0; i < P; ++i)
        {
            const auto at = static_cast<std::size_t>(i);
            mStart[at] = this->mY[at];
            // A linked last point shares the first point's level, so it gets no random offset of
            // its own.
            if (i == P - 1 && this->mLinkFirstLast)
                mTarget[at] = mStart[0];
            else
                mTarget[at] = this->mY[at] + spread(mRandom);
        }
        ++mRegenerations;
    }

    /** Stamps the tool's shape into the grid column under the event. */
    void DrawInCell(const juce::MouseEvent& e)
    {
        const int C = this->mGridColumns;
        const int W = this->getWidth();
        const int H = this->getHeight();
        // No columns, nothing to stamp into.
        if (C <= 0 || W <= 0)
            return;
        SyncPositions();
        const float mx = e.position.x;
        const float my = e.position.y;
        // With a width of 400, 8 columns and the pointer at 130, the quotient is 2.6 and the
        // column is 2, whose edges below are 100 and 150. The clamp covers a drag that leaves the
        // component.
        const int c = std::clamp(static_cast<int>(std::floor(mx / static_cast<float>(W) * static_cast<float>(C))), 0,
                                 C - 1);
        const float unit = 1.0f / static_cast<float>(C);
        const int xl = static_cast<int>(unit * static_cast<float>(c) * static_cast<float>(W));
        const int xr = static_cast<int>(static_cast<float>(c + 1) * unit * static_cast<float>(W));

        // The points of a column are collected once on entering it. Further drags inside it only
        // move the two middle points, while returning to it later collects them again.
        if (c != mLastCell)
            RebuildCell(c, xl, xr, C, H);

        // Pixel rows grow downwards, so H is the bottom. A step puts both shape points at the
        // pointer, a ramp up leaves the left one at the bottom, and a ramp down leaves the right
        // one there.
        int y2 = H;
        int y3 = H;
        const int y = static_cast<int>(my);
        if (mTool == kStep)
            y2 = y3 = y;
        else if (mTool == kRampUp)
            y3 = y;
        else if (mTool == kRampDown)
            y2 = y;
        // In a full cell, entries 0 and 3 hold the surrounding curve at the edges and entries 1
        // and 2 carry the shape. The size tests cover a cell that could not get four points
        // because the editor's point limit was reached.
        if (mCellPoints.size() > 1)
            this->MovePoint(xl, y2, mCellPoints[1], true, false);
        if (mCellPoints.size() > 2)
            this->MovePoint(xr, y3, mCellPoints[2], true, false);
    }

    // -- State ----------------------------------------------------------------------------------------
    int GetTool() const { return mTool; }
    int GetRegenerationCount() const { return mRegenerations; }
    const std::vector<float>& GetStartLevels() const { return mStart; }
    const std::vector<float>& GetTargetLevels() const { return mTarget; }
    const std::vector<juce::Point<int>>& GetPointPositions() const { return mPositions; }
    const std::vector<int>& GetCellPoints() const { return mCellPoints; }
    juce::Rectangle<int> GetSelection() const { return mSelection; }
    const juce::Image& GetDrawingCursorImage() const { return mDrawingImage; }
    const juce::Image& GetSelectionCursorImage() const { return mSelectionImage; }
    juce::Colour GetCursorColour() const { return mCursorColour; }

private:
    juce::Point<int> CentreOf(int index) const
    {
        if (index < 0 || index >= static_cast<int>(this->mPoints.size()))
            return {-1, -1};
        const DraggablePoint& p = this->GetPoint(index);
        return {p.getX() + p.getWidth() / 2, p.getY() + p.getWidth() / 2};
    }

    void RebuildPositions()
    {
        mPositions.clear();
        for (int i = 0; i < static_cast<int>(this->mPoints.size()); ++i)
            mPositions.push_back(CentreOf(i));
    }

    /** The list follows the points whenever their count differs from it
        (a removal another listener vetoed, or one made elsewhere). */
    void SyncPositions()
    {
        if (static_cast<int>(mPositions.size()) != this->mNbPoints)
            RebuildPositions();
    }

    void Blend(float d)
    {
        // Works from the levels saved by Regenerate, not from the current ones, so moving the
        // amount back and forth does not accumulate.
        const int P = this->mNbPoints;
        for (int i = 0; i < P; ++i)
        {
            const auto at = static_cast<std::size_t>(i);
            // The first level has already been blended in this pass, so the linked last point
            // copies the finished value. The test for more than one point keeps a lone point from
            // copying itself and never being blended.
            if (i == P - 1 && this->mLinkFirstLast && P > 1)
                this->mY[at] = this->mY[0];
            else if (at < mStart.size())
                this->mY[at] = std::clamp(mStart[at] + (mTarget[at] - mStart[at]) * d, 0.0f, 1.0f);
            // Points added since the last regeneration lie beyond mStart and keep their level, but
            // their parameters are written as well.
            this->WritePointParams(i);
        }
        // Handles are placed after all levels are final, and the segments follow once the handles
        // are in place.
        for (int i = 0; i < P; ++i)
            this->UpdatePointPosition(i);
        this->UpdateSegmentsFrom(0);
    }

    void RebuildCell(int c, int xl, int xr, int C, int H)
    {
        mLastCell = c;
        mCellPoints.clear();
        // Points up to this many pixels beyond an edge still belong to the column. At scale 1 a
        // column from 100 to 150 takes in 96 to 154, so points that a neighbouring stamp left on
        // the shared edge are reused.
        const int m = static_cast<int>(4.0f * this->GetScale());
        const auto level = [&](std::size_t i, int x) {
            const juce::Point<int> a = mPositions[i];
            const juce::Point<int> b = mPositions[i + 1];
            const float k = i < this->mSegments.size() ? this->GetSegment(static_cast<int>(i)).GetTension() : 0.0f;
            return static_cast<int>(WrapperLib::InterpolateCurvedSegment(
                static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y),
                static_cast<float>(x), k));
        };
        // The heights where the old curve crosses the two edges are measured before any point is
        // added or moved, because those changes would alter the curve.
        int gl = 0;
        int gr = 0;
        for (std::size_t i = 0; i < mPositions.size(); ++i)
        {
            const int x = mPositions[i].x;
            if (x >= xl - m && x <= xr + m)
                mCellPoints.push_back(static_cast<int>(i));
            if (i + 1 < mPositions.size())
            {
                const int next = mPositions[i + 1].x;
                // The strict and the inclusive comparison are paired so that, with centres in
                // rising x order, at most one segment matches even when a point sits exactly on
                // the limit.
                if (x < xl - m && xl - m <= next)
                    gl = level(i, xl);
                if (x <= xr + m && xr + m < next)
                    gr = level(i, xr);
            }
        }

        const int k = static_cast<int>(mCellPoints.size());
        if (k < 4)
        {
            // The cell is filled up to four points as far as the point limit allows. At the limit
            // the budget is zero or less and the loop does not run.
            const int budget = std::min(4 - k, this->mMaxPoints - this->mNbPoints);
            for (int n = 0; n < budget; ++n)
            {
                const int added = this->AddPoint(xl, 0, 0.5f, 0.5f, true);
                if (added < 0)
                    break;
                // Points after the insertion moved up by one.
                for (int& index : mCellPoints)
                    if (index >= added)
                        ++index;
                // Keeps the list in ascending order: with cell points 3 and 4 and a new point at
                // 3, the old ones become 4 and 5 and the list reads 3, 4, 5.
                mCellPoints.insert(std::upper_bound(mCellPoints.begin(), mCellPoints.end(), added), added);
            }
        }
        else
            for (int n = 0; n < k - 4; ++n)
            {
                const int before = this->mNbPoints;
                // Removes the last but one point, so the outer two stay. From 3, 4, 5, 6, 7 point
                // 6 goes, the old 7 becomes 6, and dropping the last entry leaves the correct 3,
                // 4, 5, 6.
                this->RemovePoint(mCellPoints.back() - 1, true);
                // A refused removal leaves the count unchanged. Dropping an entry then would lose
                // a point that still exists, and trying again would ask for the same one.
                if (this->mNbPoints == before)
                    break;
                mCellPoints.pop_back();
            }

        // The front point ties the shape to the curve coming in from the left. The first column
        // has nothing before it and starts from the bottom.
        if (!mCellPoints.empty())
            this->MovePoint(xl, c == 0 ? H : gl, mCellPoints.front(), true, false);
        // The last column has no curve to its right to rejoin, so its final point stays where it
        // is. With fewer than four points the back entry may be one of the shape points.
        if (c != C - 1 && mCellPoints.size() >= 4)
            this->MovePoint(xr, gr, mCellPoints.back(), true, false);
    }

    int mRegenOnIndex = -1;
    bool mRegenOn = false;
    int mRegenAmountIndex = -1;
    float mLastAmount = 0.0f;
    // Both vectors are sized together in Regenerate, so Blend checks only the length of this one.
    std::vector<float> mStart;
    std::vector<float> mTarget;
    // Default construction uses a fixed seed, so each new editor draws the same sequence of
    // targets.
    std::mt19937 mRandom;
    int mRegenerations = 0;
    int mDrawingToolIndex = -1;
    int mTool = kNoTool;
    std::vector<juce::Point<int>> mPositions;
    int mLastCell = -1;
    // Indices of the points in the current column, ascending and adjacent; DrawInCell depends on
    // that order.
    std::vector<int> mCellPoints;
    juce::Rectangle<int> mSelection;
    int mDownX = 0;
    juce::MouseCursor mDrawingCursor;
    juce::MouseCursor mSelectionCursor;
    juce::Image mDrawingImage;
    juce::Image mSelectionImage;
    juce::Colour mCursorColour{0xFFFFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib
