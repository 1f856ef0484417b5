#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "basictools/xml/XmlDocument.h"

#include <deque>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The settings of a point-based curve element. */
struct BasicCurveEditorAttributes
{
    bool seqXAxisConstraint = false;
    bool firstXAxisFixed = false;
    bool lastXAxisFixed = false;
    int gapSize = 0;

    /** "seqxaxisconstraint", "firstxaxisfixed", "lastxaxisfixed" (true only
        for 1) and "gap-size", read on the element itself. */
    static BasicCurveEditorAttributes Read(const XmlNode& node);
};

/** A free curve drawn as a glowing polyline through up to 32 draggable
    points ("basiccurveeditor"): a left click adds a point and drags it, a
    right press on an inner point removes it, a point never passes its
    neighbours. The ends are never removed. GUI thread only. */
class BasicCurveEditor : public DeclarativeUI::SmartComponent,
                         public DraggablePoint::Owner,
                         protected BasicCurveEditorAttributes
{
public:
    static constexpr int kMaxPoints = 32;
    static constexpr int kDefaultPointSize = 50;

    BasicCurveEditor(const std::string& name, const BasicCurveEditorAttributes& attributes);
    ~BasicCurveEditor() override;
    static std::unique_ptr<BasicCurveEditor> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    /** A point centred at (x, y), inserted in x order; its index. Neither
        constrains nor redraws. */
    virtual int AddPoint(float x, float y);
    /** Inner points only; redraws. */
    virtual void RemovePoint(int index);
    virtual void UpdatePaths();
    /** Two points, at the left bottom and the right top. */
    virtual void InitPoints();

    /** Keeps the centre inside the editor and between the neighbours' x. */
    void ConstrainPoint(int index, int x, int y);
    void ConstrainAllPoints();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;

    int GetNbPoints() const { return static_cast<int>(mPoints.size()); }
    DraggablePoint& GetPoint(int index) const { return *mPoints[static_cast<std::size_t>(index)]; }
    static juce::Point<int> CentreOf(const DraggablePoint& point);
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    int GetPointSize() const { return mPointSize; }
    int GetMaxPoints() const { return mMaxPoints; }

protected:
    void DeleteAllPoints();
    /** The curve's colour: the drawable's foreground. */
    juce::Colour CurveColour() const;
    float HeightRatio() const;

    int mMaxPoints = kMaxPoints;
    int mReferenceHeight = 0;
    int mPointSize = kDefaultPointSize;
    juce::Rectangle<int> mOldBounds;
    int mDraggedPoint = -1;
    std::deque<std::unique_ptr<DraggablePoint>> mPoints;
    juce::Path mCurvePath;
    juce::Path mFillPath;

private:
    void Renumber();
};

} // namespace Corvane::JuceCorvaneLib
