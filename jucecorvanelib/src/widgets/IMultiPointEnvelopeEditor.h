#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"
#include "jucecorvanelib/src/widgets/RandomnessMarker.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The base of the multi-segment envelope editors: a row of breakpoints
    joined by curved segments and drawn as one filled curve. It owns the
    point components, one tension handle per segment and one randomness
    marker per point, the normalised envelope data (X, Y, random X and Y per
    point, tension per segment) and the rules that add, remove and move
    points. Where the data lives is the derived editor's business, through
    the virtual read and write operations.

    Component k always shows the data of index k: inserting or removing a
    point shifts the data, not the components.

    Sources: IMultiPointEnvelopeEditor.cpp (model and point management),
    IMultiPointEnvelopeEditorInteraction.cpp (mouse, moves, tension handles),
    IMultiPointEnvelopeEditorCurve.cpp (segments, curve and drawing).
    Message thread only. */
class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent,
                                  public DraggablePoint::Owner,
                                  public IMouseBoundsScrollComp
{
public:
    /** Told of the editor's point changes; not owned. */
    class EnvelopeListener
    {
    public:
        virtual ~EnvelopeListener() = default;
        virtual void OnEnvelopePointAdded(int /*index*/) {}
        /** Any listener answering false vetoes the removal. */
        virtual bool CanRemoveEnvelopePoint(int /*index*/) { return true; }
        virtual void OnEnvelopePointMoved(DraggablePoint& /*point*/, int /*index*/) {}
    };

    /** The handle that bends segment index (between points index and
        index + 1); the editor places it and stores its tension. */
    class BendableSegment : public JuceCorvaneLib::BendableSegment, private JuceCorvaneLib::BendableSegment::Owner
    {
    public:
        BendableSegment(const std::string& name, IMultiPointEnvelopeEditor* editor, int index);
        void Draw(juce::Graphics& g) override;

    private:
        int GetPointY(int pointIndex) override;
        void WriteTension(int index) override;
        void OnTensionChanged(int index) override;
        void UpdateSegment(int index) override;
        void OnTensionReset(int index, bool flag) override;
        float GetMaxTension() const override;
        void OnSegmentDragged(JuceCorvaneLib::BendableSegment& segment, int index, juce::Point<int> position,
                              const juce::MouseEvent& event) override;
        void OnSegmentMouseUp(JuceCorvaneLib::BendableSegment& segment, int index, juce::Point<int> position,
                              const juce::MouseEvent& event) override;

        IMultiPointEnvelopeEditor* mEditor;
    };

    explicit IMultiPointEnvelopeEditor(const std::string& name);
    ~IMultiPointEnvelopeEditor() override;

    // -- What the derived editor supplies ---------------------------------------------
    virtual int GetNbActivePointsFromParam() = 0;
    virtual float GetPointXParamValue(int i) = 0;
    virtual float GetPointYParamValue(int i) = 0;
    virtual float GetSegmentTensionParamValue(int i) = 0;
    virtual float GetRandomXParamValue(int) { return 0.0f; }
    virtual float GetRandomYParamValue(int) { return 0.0f; }
    /** The X value of pixel x for a point that follows previousIndex. */
    virtual float XPixelToValue(int x, int previousIndex) = 0;
    virtual float YPixelToValue(int y) = 0;
    /** The pixel centre of point i. */
    virtual int XValueToPixel(int i) = 0;
    virtual int YValueToPixel(int i) = 0;
    virtual void WritePointParams(int i) = 0;
    virtual void WriteLastActivePointParam() = 0;
    virtual void WriteSegmentTensionParam(int i) = 0;
    virtual void WriteRandomParams(int) {}
    virtual void WriteAddedPointParam(int) {}
    virtual void WriteRemovedPointParam(int) {}
    virtual void OnPointAdded(int i);
    virtual void OnPointRemoved(int i);
    virtual bool CanRemoveLastPoint() { return false; }

    // -- Point management (IMultiPointEnvelopeEditor.cpp) -------------------------------
    /** The new point's index; −1 (nothing changed) at "max-points". */
    virtual int AddPoint(int x, int y, float tensionBefore, float tensionAfter, bool notify);
    virtual void RemovePoint(int i, bool notify);
    /** x, y: the pixel position proposed for point i. */
    virtual void MovePoint(int x, int y, int i, bool writeNow, bool relative);
    virtual void RebuildChildren(bool writeLastPoint);
    virtual void SetBipolar(bool on);
    /** Reads the element's attributes; throws CException for a missing
        "segment-color" or "max-points". */
    virtual void SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context);
    virtual void SetNbActivePoints(int n);
    virtual void SetEditedPoint(int i, bool write);
    virtual std::unique_ptr<BendableSegment> CreateSegment(const std::string& name, int i);
    virtual int ConstrainX(int i, int x, bool follow);
    virtual int ConstrainY(int, int y) { return y; }
    virtual void OnSegmentTensionChanged(int i);
    virtual void UpdatePointPosition(int i);
    virtual void UpdateCurve();
    virtual void EmitPointMoved(int i);
    virtual void WriteParamsFrom(int i);

    void SetChildrenInteractive(bool on);
    void UpdatePointPositionsFrom(int i);
    void UpdateSegmentsFrom(int i);
    void UpdateSegmentPosition(int i);
    void DrawEnvelope(juce::Graphics& g);
    /** i − 1 for the first point whose centre lies right of x; P − 1 when
        none does, −1 without points. */
    int GetSegmentIndexAtX(int x) const;
    /** The part of path within range's x, closed to the baseline. */
    juce::Path ClipEnvelopePath(juce::Range<int> range, const juce::Path& path, bool bipolar, int height,
                                bool fillBottom) const;

    void AddEnvelopeListener(EnvelopeListener* listener);
    void RemoveEnvelopeListener(EnvelopeListener* listener);

    // -- Widget hooks ------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    juce::Component* GetDraggedComponent(int index) override;

    // -- Point callbacks (interaction file) -----------------------------------------------
    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseUp(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void OnPointMouseEnter(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void OnPointMouseExit(DraggablePoint& point, int index, const juce::MouseEvent& event) override;

    // -- State ---------------------------------------------------------------------------
    int GetNbPoints() const { return mNbPoints; }
    int GetMaxPoints() const { return mMaxPoints; }
    int GetMinPoints() const { return mMinPoints; }
    float GetX(int i) const { return mX[static_cast<std::size_t>(i)]; }
    float GetY(int i) const { return mY[static_cast<std::size_t>(i)]; }
    float GetRandomX(int i) const { return mRX[static_cast<std::size_t>(i)]; }
    float GetRandomY(int i) const { return mRY[static_cast<std::size_t>(i)]; }
    float GetTension(int i) const { return mT[static_cast<std::size_t>(i)]; }
    DraggablePoint& GetPoint(int i) const { return *mPoints[static_cast<std::size_t>(i)]; }
    BendableSegment& GetSegment(int i) const { return *mSegments[static_cast<std::size_t>(i)]; }
    RandomnessMarker* GetMarker(int i) const
    {
        return static_cast<std::size_t>(i) < mMarkers.size() ? mMarkers[static_cast<std::size_t>(i)].get() : nullptr;
    }
    int GetEditedPoint() const { return mEditedPoint; }
    int GetRestoredPoint() const { return mRestoredPoint; }
    int GetDraggedPoint() const { return mDraggedPoint; }
    const juce::Path& GetEnvelopePath() const { return mPath; }
    /** How often a rebuilt curve differed and was repainted. */
    int GetCurveRepaintCount() const { return mCurveRepaints; }
    juce::Colour GetSegmentColour() const { return mSegmentColour; }
    float GetFillAlpha() const { return mFillAlpha; }
    float GetMaxTension() const { return mMaxTension; }
    bool IsBipolar() const { return mBipolar; }
    bool IsInteractive() const { return mInteractive; }
    bool IsGlowing() const { return mDrawGlow; }
    bool IsFilling() const { return mDrawFill; }
    bool HasLevel() const { return mHasLevel; }
    bool IsSetValueOnMouseUp() const { return mSetValueOnMouseUp; }
    /** The centre of point k's component. */
    int Cx(int k) const;
    int Cy(int k) const;
    int PointSide() const;
    /** Where the points' span begins and ends inside the editor: half a
        point in from each side when the points are inset, so the end
        points' handles show whole, as they do at the top and bottom. */
    int SpanLeft() const { return mInsetPoints ? PointSide() / 2 : 0; }
    int SpanRight() const { return getWidth() - SpanLeft(); }
    int HandleWidth() const;
    int HandleHeight() const;
    /** The displayed y of pixel y under the vertical scale. */
    float ScaledY(float y) const;
    float Baseline() const;
    boost::signals2::signal<void(int)>& GetPointMovedSignal() { return mPointMoved; }

protected:
    /** Sizes the data for n points. */
    void ResizeData(int n);
    void ApplyChildSizes();
    std::unique_ptr<DraggablePoint> MakePoint(int index, int x, int y);
    std::unique_ptr<RandomnessMarker> MakeMarker(int index, int x, int y);
    void AddSegmentComponent(int index);
    void NotifyPointMoved(int i);

    std::vector<float> mX, mY, mRX, mRY, mT;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    std::vector<std::unique_ptr<RandomnessMarker>> mMarkers;
    std::vector<EnvelopeListener*> mEnvelopeListeners;

    float mMaxTension = 10.0f;
    int mHeightAtLoad = 0;
    int mMinPoints = 2;
    int mMaxPoints = 2;
    float mSegmentThickness = 3.0f;
    float mWidgetsScale = 1.0f;
    bool mFillBottom = true;
    bool mRandomDisplay = false;
    bool mPendingRemoval = false;
    int mNbPoints = 0;
    int mDraggedPoint = -1;
    int mEditedPoint = 0;
    int mRestoredPoint = 0;
    bool mConstrainedLastPoint = true;
    bool mInsetPoints = false;
    bool mUsingRates = false;
    bool mInvertedRates = false;
    float mVerticalScale = 1.0f;
    juce::Colour mSegmentColour{0x00000000u};
    juce::Colour mBipolarLineColour{0x00000000u};
    float mFillAlpha = 0.3f;
    float mAlphaMultiplier = 1.0f;
    bool mDrawGlow = true;
    bool mDrawFill = true;
    bool mPrettyFill = false;
    bool mInteractive = true;
    bool mBipolar = false;
    bool mXRelative = false;
    bool mForceRelativeMove = false;
    bool mSetValueOnMouseUp = false;
    bool mHasTension = true;
    juce::Path mPath;
    bool mHasLevel = true;
    int mCurveRepaints = 0;
    boost::signals2::signal<void(int)> mPointMoved;
};

} // namespace Corvane::JuceCorvaneLib
